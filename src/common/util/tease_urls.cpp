/*
 * Builds the HTTPS addresses of a tease, an author's profile and an author's teases by putting an
 * id after a fixed path on the configured host.
 */
#include "common/util/tease_urls.hpp"

#include <string_view>

#include "build_settings.hpp"

namespace torvix {

namespace {

// The id is appended as it is, so path_and_query must end in the parameter's equals sign.
std::string url_on_tease_website(std::string_view path_and_query, std::int64_t id) {
    return std::string{"https://"} + build_settings::TEASE_WEBSITE_HOST + std::string{path_and_query} +
           std::to_string(id);
}

}  // namespace

std::string get_url_of_tease(std::int64_t tease_id) {
    return url_on_tease_website("/webteases/showtease.php?id=", tease_id);
}

std::string get_url_of_author(std::int64_t author_id) {
    return url_on_tease_website("/forum/memberlist.php?mode=viewprofile&u=", author_id);
}

std::string get_url_of_author_teases(std::int64_t author_id) {
    return url_on_tease_website("/webteases/?author=", author_id);
}

}  // namespace torvix
