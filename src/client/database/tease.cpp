#include "client/database/tease.hpp"

#include <algorithm>
#include <cassert>

namespace torvix {

AuthorStatus Author::status() const {
    if (name_.empty()) return AuthorStatus::UNKNOWN;
    return has_gone_ ? AuthorStatus::GONE : AuthorStatus::ACTIVE;
}

TotmStatus totm_status_of_tags(const std::vector<std::string>& list_of_tags) {
    const auto has_tag = [&](std::string_view tag) {
        return std::find(list_of_tags.begin(), list_of_tags.end(), tag) != list_of_tags.end();
    };
    if (has_tag("totm")) return TotmStatus::WINNER;
    if (has_tag("totm-nominee")) return TotmStatus::NOMINEE;
    return TotmStatus::NONE;
}

Tease::Tease(TeaseFields fields) : fields_(std::move(fields)), totm_status_(totm_status_of_tags(fields_.list_of_tags)) {
    assert(fields_.author != nullptr);
}

}  // namespace torvix
