#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "common/util/torvix_error.hpp"

namespace torvix {

// A pattern that does not compile; the message is the reason.
class RegexError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

class CompiledRegex;

// Working memory of one search. Create one per call or per thread: it must never be shared
// between threads, while the CompiledRegex it was made for may be.
class RegexMatchData {
public:
    explicit RegexMatchData(const CompiledRegex& regex);
    ~RegexMatchData();
    RegexMatchData(const RegexMatchData&) = delete;
    RegexMatchData& operator=(const RegexMatchData&) = delete;

    [[nodiscard]] pcre2_match_data* get() const { return match_data_; }

private:
    pcre2_match_data* match_data_;
};

// A regular expression compiled once (with JIT where available) and then shared read-only, so
// one instance may be searched from several threads at once.
class CompiledRegex {
public:
    // The query language's modes: case-insensitive, ^ and $ at line ends, dot matches line
    // feeds, and Unicode text with Unicode character properties.
    static constexpr std::uint32_t QUERY_FLAGS = PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_DOTALL | PCRE2_UTF | PCRE2_UCP;

    // Throws RegexError with the compiler's reason and the code-point position of the fault.
    explicit CompiledRegex(std::string_view pattern, std::uint32_t flags = QUERY_FLAGS);
    ~CompiledRegex();
    CompiledRegex(const CompiledRegex&) = delete;
    CompiledRegex& operator=(const CompiledRegex&) = delete;

    [[nodiscard]] const std::string& pattern() const { return pattern_; }
    [[nodiscard]] std::uint32_t flags() const { return flags_; }
    [[nodiscard]] const pcre2_code* code() const { return code_; }

    // The first match at or after byte `start`, as byte offsets [begin, end). With
    // `not_empty_at_start`, an empty match at `start` itself is refused.
    [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::size_t start,
                                                                          bool not_empty_at_start,
                                                                          RegexMatchData& match_data) const;

    // True when the pattern matches somewhere in the text.
    [[nodiscard]] bool search(std::string_view text) const;

    // Calls callback(begin_byte, end_byte) for every non-overlapping match from left to right.
    // An empty match is allowed right after a non-empty one, but after an empty match the next
    // one must not be empty at the same place. A callback returning bool stops on false.
    template <typename Callback>
    void for_each_match(std::string_view text, RegexMatchData& match_data, Callback&& callback) const {
        std::size_t start = 0;
        bool last_was_empty = false;
        while (start <= text.size()) {
            const auto match = find(text, start, last_was_empty, match_data);
            if (!match) return;
            if constexpr (std::is_same_v<std::invoke_result_t<Callback&, std::size_t, std::size_t>, bool>) {
                if (!callback(match->first, match->second)) return;
            } else {
                callback(match->first, match->second);
            }
            last_was_empty = match->first == match->second;
            start = match->second;
        }
    }

    template <typename Callback>
    void for_each_match(std::string_view text, Callback&& callback) const {
        RegexMatchData match_data(*this);
        for_each_match(text, match_data, std::forward<Callback>(callback));
    }

private:
    std::string pattern_;
    std::uint32_t flags_;
    pcre2_code* code_ = nullptr;
};

}  // namespace torvix
