#include "client/query/regex_search.hpp"

#include <cstddef>

#include "client/query/text_search.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// Byte length of the character that starts at the offset (1 for a stray byte).
std::size_t character_length_at(std::string_view subject, std::size_t offset) {
    std::size_t next = offset + 1;
    while (next < subject.size() && is_utf8_continuation_byte(static_cast<unsigned char>(subject[next]))) ++next;
    return next - offset;
}

}  // namespace

bool find_all_regex_matches(const CompiledRegex& regex, std::string_view subject, RegexMatchData& match_data,
                            std::vector<Indices>& list_of_indices) {
    const PCRE2_SIZE length = subject.size();
    CodePointCounter counter(subject);
    PCRE2_SIZE offset = 0;
    // The whole subject is checked once, on the first attempt; later attempts skip the check,
    // which would otherwise rescan the text on every match.
    uint32_t utf_check = 0;
    uint32_t empty_retry = 0;
    bool found_any = false;
    while (offset <= length) {
        const int rc = regex.match(subject, offset, utf_check | empty_retry, match_data);
        utf_check = PCRE2_NO_UTF_CHECK;
        if (rc == PCRE2_ERROR_NOMATCH && empty_retry != 0) {
            // No non-empty match where the empty one was: step over one character.
            empty_retry = 0;
            if (offset >= length) break;
            offset += character_length_at(subject, offset);
            continue;
        }
        if (rc < 0) break;  // no further match
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_8(match_data.get());
        const PCRE2_SIZE start = ovector[0];
        const PCRE2_SIZE end = ovector[1];
        if (end < start) break;  // \K tricks can do this; stop rather than loop
        list_of_indices.push_back(Indices{counter.at(start), counter.at(end)});
        found_any = true;
        offset = end;
        empty_retry = (start == end) ? (PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED) : 0;
    }
    return found_any;
}

bool has_regex_match(const CompiledRegex& regex, std::string_view subject, RegexMatchData& match_data) {
    if (regex.match(subject, 0, 0, match_data) < 0) return false;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer_8(match_data.get());
    return ovector[1] >= ovector[0];
}

}  // namespace torvix
