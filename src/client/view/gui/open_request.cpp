/*
 * Turns a tease or a URL into the title, log line and address of an open command, and launches
 * nothing itself. In the log lines a tease's id follows "#" and an author's id follows "@".
 */
#include "client/view/gui/open_request.hpp"

#include "common/util/tease_urls.hpp"

namespace torvix {

OpenRequest open_tease_request(const Tease& tease) {
    return {"Open Tease", "Opening tease #" + std::to_string(tease.tease_id()) + " '" + tease.title() + "'",
            get_url_of_tease(tease.tease_id()), std::nullopt};
}

OpenRequest open_author_profile_request(const Tease& tease) {
    const Author& author = tease.author();
    OpenRequest request{"Open Author",
                        "Opening author profile @" + std::to_string(author.author_id()) + " '" + author.name() + "'",
                        std::nullopt, std::nullopt};
    // Just one of the two fields is filled, so a caller can tell from the error whether there is
    // something to launch.
    if (author.status() == AuthorStatus::ACTIVE) {
        request.url = get_url_of_author(author.author_id());
    } else {
        request.error = "Cannot open author profile because the author is not known";
    }
    return request;
}

// The author's status is not looked at here: the list's address is built from the id alone, even
// where the profile request gives an error.
OpenRequest open_author_tease_list_request(const Tease& tease) {
    const Author& author = tease.author();
    return {"Open Author",
            "Opening author @" + std::to_string(author.author_id()) + " '" + author.name() + "' tease list",
            get_url_of_author_teases(author.author_id()), std::nullopt};
}

OpenRequest open_url_request(const std::string& url) {
    return {"Launch", "Opening URL '" + url + "'", url, std::nullopt};
}

}  // namespace torvix
