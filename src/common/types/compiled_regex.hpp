#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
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

// A search that could not be completed, most often because the pattern backtracks beyond the
// limits on some text. Its results would be wrong, so the search as a whole must end with it.
class RegexMatchError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// A search given up because its stop was requested, even in the middle of one long match.
class RegexSearchStopped : public TorvixError {
public:
    RegexSearchStopped() : TorvixError("The search was stopped") {}
};

class CompiledRegex;

// Working memory of searches: the match data, the match limits and the JIT stack. Create one
// per call or per thread: it must never be shared between threads, while the CompiledRegex it
// is used with may be. One object serves any pattern.
class RegexMatchData {
public:
    // Backtracking steps of one search call (the library's default, set explicitly so that it
    // never depends on how the library was built).
    static constexpr std::uint32_t MATCH_LIMIT = 10'000'000;
    // Nested backtracking points of the interpreter, and the memory they may take.
    static constexpr std::uint32_t DEPTH_LIMIT = 1'000'000;
    static constexpr std::uint32_t HEAP_LIMIT_KIB = 64 * 1024;
    // The compiled code's stack; real pages run to some hundred kilobytes, and a repeated group
    // takes a frame per repetition.
    static constexpr std::size_t JIT_STACK_START_SIZE = 32 * 1024;
    static constexpr std::size_t JIT_STACK_MAX_SIZE = 8 * 1024 * 1024;
    // A search that watches for a stop tries this many steps first (about a millisecond); one
    // that needs more goes on with code that looks at the stop between its steps.
    static constexpr std::uint32_t WATCHED_FIRST_MATCH_LIMIT = 100'000;

    RegexMatchData();
    explicit RegexMatchData(const CompiledRegex& regex);
    ~RegexMatchData();
    RegexMatchData(const RegexMatchData&) = delete;
    RegexMatchData& operator=(const RegexMatchData&) = delete;

    [[nodiscard]] pcre2_match_data* get() const { return match_data_; }
    [[nodiscard]] pcre2_match_context* context() const { return match_context_; }

    // Makes every later search with this data end with RegexSearchStopped soon after a stop is
    // requested through the token, also inside one long match.
    void watch_stop(std::stop_token stop_token);
    [[nodiscard]] const std::stop_token& stop_token() const { return stop_token_; }

private:
    // A match data sized for the pattern's groups, or for the whole match alone without one.
    explicit RegexMatchData(const pcre2_code* code);
    void release();

    pcre2_match_data* match_data_ = nullptr;
    pcre2_match_context* match_context_ = nullptr;
    pcre2_jit_stack* jit_stack_ = nullptr;
    std::stop_token stop_token_;
};

// A regular expression compiled once (with JIT where available) and then shared read-only, so
// one instance may be searched from several threads at once.
class CompiledRegex {
public:
    // The query language's modes: case-insensitive, ^ and $ at line ends, dot matches line
    // feeds, and Unicode text with Unicode character properties. With PCRE2_MULTILINE, ^ also
    // matches after a line feed that ends the text (PCRE2_ALT_CIRCUMFLEX is added for it).
    static constexpr std::uint32_t QUERY_FLAGS = PCRE2_CASELESS | PCRE2_MULTILINE | PCRE2_DOTALL | PCRE2_UTF | PCRE2_UCP;

    // The one message of a search that could not be completed.
    [[nodiscard]] static std::string too_complex_message(std::string_view pattern);

    // Throws RegexError with the compiler's reason and the code-point position of the fault.
    explicit CompiledRegex(std::string_view pattern, std::uint32_t flags = QUERY_FLAGS);
    ~CompiledRegex();
    CompiledRegex(const CompiledRegex&) = delete;
    CompiledRegex& operator=(const CompiledRegex&) = delete;

    [[nodiscard]] const std::string& pattern() const { return pattern_; }
    [[nodiscard]] std::uint32_t flags() const { return flags_; }
    [[nodiscard]] const pcre2_code* code() const { return code_; }

    // The first match at or after byte `start`, as byte offsets [begin, end). With
    // `not_empty_at_start`, an empty match at `start` itself is refused. Throws RegexMatchError
    // when the search cannot be completed.
    [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> find(std::string_view text, std::size_t start,
                                                                          bool not_empty_at_start,
                                                                          RegexMatchData& match_data) const;

    // True when the pattern matches somewhere in the text. Throws RegexMatchError.
    [[nodiscard]] bool search(std::string_view text) const;

    // pcre2_match with the limits of the match data; a result below 0 other than "no match"
    // throws RegexMatchError, and a stop requested through the match data's token throws
    // RegexSearchStopped. Returns the library's result.
    int match(std::string_view text, std::size_t start, std::uint32_t options, RegexMatchData& match_data) const;

    // Calls callback(begin_byte, end_byte) for every non-overlapping match from left to right.
    // An empty match is allowed right after a non-empty one, but after an empty match the next
    // one must not be empty at the same place. A callback returning bool stops on false.
    // Throws RegexMatchError.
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
    [[nodiscard]] pcre2_code* compile(std::uint32_t extra_flags) const;
    // The same pattern with a callout before each of its items, made on first need: a long match
    // can then be stopped between its steps. It counts steps as the plain code does, so either
    // gives the same outcome within the same limits.
    [[nodiscard]] const pcre2_code* watched_code() const;
    // A search that looks at the stop between windows of SEARCH_WINDOW starting points, and
    // within a window between the steps of a long match.
    [[nodiscard]] int watched_match(std::string_view text, std::size_t start, std::uint32_t options,
                                    RegexMatchData& match_data) const;
    [[nodiscard]] int watched_match_in_window(std::string_view text, std::size_t start, std::uint32_t options,
                                              RegexMatchData& match_data) const;
    [[nodiscard]] bool may_search_in_windows() const;

    static constexpr std::size_t SEARCH_WINDOW = 4096;

    std::string pattern_;
    std::uint32_t flags_;
    pcre2_code* code_ = nullptr;
    bool is_windowed_ = false;
    mutable std::once_flag watched_code_once_;
    mutable pcre2_code* watched_code_ = nullptr;
};

}  // namespace torvix
