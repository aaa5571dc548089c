#include "client/query/regex_prefilter.hpp"

#include <cstring>

namespace torvix {

namespace {

bool is_ascii_alphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_quantifier_start(char c) { return c == '?' || c == '*' || c == '{'; }

std::size_t literal_run_end(std::string_view pattern, std::size_t from) {
    while (from < pattern.size() && is_ascii_alphanumeric(pattern[from])) ++from;
    return from;
}

// Where the quoted text after \Q ends (past its \E, or the end of the pattern).
std::size_t quoted_text_end(std::string_view pattern, std::size_t from) {
    const std::size_t end = pattern.find("\\E", from);
    return end == std::string_view::npos ? pattern.size() : end + 2;
}

// Where the character class opening at `from` ends (past its "]"), or npos when it never does.
std::size_t class_end(std::string_view pattern, std::size_t from) {
    std::size_t i = from + 1;
    if (i < pattern.size() && pattern[i] == '^') ++i;
    if (i < pattern.size() && pattern[i] == ']') ++i;  // a "]" first is a member
    while (i < pattern.size()) {
        if (pattern[i] == '\\') {
            i = i + 1 < pattern.size() && pattern[i + 1] == 'Q' ? quoted_text_end(pattern, i + 2) : i + 2;
        } else if (pattern.compare(i, 2, "[:") == 0) {
            const std::size_t close = pattern.find(":]", i + 2);
            if (close == std::string_view::npos) return std::string_view::npos;
            i = close + 2;
        } else if (pattern[i] == ']') {
            return i + 1;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Whether every match of the whole pattern must match its first top-level branch: no "|" outside
// groups, balanced groups, and no construct that could change how the rest reads.
bool is_single_branch(std::string_view pattern) {
    int depth = 0;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\\') {
            i = i + 1 < pattern.size() && pattern[i + 1] == 'Q' ? quoted_text_end(pattern, i + 2) : i + 2;
            continue;
        }
        if (c == '[') {
            i = class_end(pattern, i);
            if (i == std::string_view::npos) return false;
            continue;
        }
        if (c == '(') {
            // Plain, non-capturing, named, atomic, branch-reset groups and look-arounds only;
            // option settings could turn on comments, where "|" and "[" mean nothing.
            if (pattern.compare(i, 2, "(?") == 0 &&
                (i + 2 >= pattern.size() || std::strchr(":=!<>|'P", pattern[i + 2]) == nullptr)) {
                return false;
            }
            if (pattern.compare(i, 2, "(*") == 0) return false;
            ++depth;
        } else if (c == ')') {
            if (--depth < 0) return false;
        } else if (c == '|' && depth == 0) {
            return false;
        }
        ++i;
    }
    return depth == 0;
}

// The alternatives of a leading group that holds nothing else, or nothing.
std::vector<std::string> leading_group_literals(std::string_view pattern) {
    std::size_t i = 1;
    if (pattern.compare(0, 3, "(?:") == 0) i = 3;
    std::vector<std::string> literals;
    while (true) {
        const std::size_t end = literal_run_end(pattern, i);
        if (end == i || end >= pattern.size()) return {};
        literals.push_back(lower_case_text(pattern.substr(i, end - i)));
        if (pattern[end] == ')') {
            if (end + 1 < pattern.size() && is_quantifier_start(pattern[end + 1])) return {};
            return literals;
        }
        if (pattern[end] != '|') return {};
        i = end + 1;
    }
}

}  // namespace

std::vector<std::string> required_leading_literals(std::string_view pattern) {
    if (pattern.empty() || !is_single_branch(pattern)) return {};
    if (pattern[0] == '(') return leading_group_literals(pattern);
    std::size_t end = literal_run_end(pattern, 0);
    if (end < pattern.size() && is_quantifier_start(pattern[end]) && end > 0) --end;
    if (end == 0) return {};
    return {lower_case_text(pattern.substr(0, end))};
}

RegexPrefilter::RegexPrefilter(const CompiledRegex& regex) {
    if ((regex.flags() & (PCRE2_EXTENDED | PCRE2_EXTENDED_MORE)) != 0) return;
    const std::vector<std::string> literals = required_leading_literals(regex.pattern());
    for (const std::string& literal : literals) {
        // One short alternative is looked for as often as the pattern's own search would try it.
        if (literal.size() < MIN_LITERAL_SIZE) return;
    }
    for (const std::string& literal : literals) {
        watches_long_s_ = watches_long_s_ || literal.find('s') != std::string::npos;
        list_of_searchers_.push_back(std::make_unique<const LiteralSearcher>(literal));
    }
}

bool RegexPrefilter::may_match(std::string_view text, std::string& buffer) const {
    if (list_of_searchers_.empty()) return true;
    // The long s is C5 BF in UTF-8; its lead byte is rare in most texts.
    if (watches_long_s_ && std::memchr(text.data(), 0xC5, text.size()) != nullptr) return true;
    for (const auto& searcher : list_of_searchers_) {
        if (searcher->occurs_ignoring_case(text, buffer)) return true;
    }
    return false;
}

}  // namespace torvix
