#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/indices.hpp"

namespace torvix {

// Lower-cases a text one code point at a time with the simple mapping, so the result has as many
// code points as the text and every span found in it is a span of the text too. Bytes that are
// not valid UTF-8 are kept as they are.
[[nodiscard]] std::string lower_case_text(std::string_view text);

// Converts increasing byte offsets of one text into code-point offsets, counting only the bytes
// between one request and the next, so a text pays only up to its last hit.
class CodePointCounter {
public:
    explicit CodePointCounter(std::string_view text) : text_(text) {}

    // The code-point offset of a byte offset at or after the previous one.
    [[nodiscard]] int at(std::size_t byte_offset);

private:
    std::string_view text_;
    std::size_t byte_position_ = 0;
    int code_point_position_ = 0;
};

// A lower-cased needle prepared once for byte-level searches over many lower-cased texts.
// UTF-8 is self-synchronising, so a byte hit of a valid needle is always a code-point hit. The
// search scans for the needle's first byte with memchr and compares from there, which measured
// faster on page text than skip-table searches for the short needles that queries use.
// Searching is const and so safe from several threads at once.
class LiteralSearcher {
public:
    explicit LiteralSearcher(std::string lower_cased_needle);
    LiteralSearcher(const LiteralSearcher&) = delete;
    LiteralSearcher& operator=(const LiteralSearcher&) = delete;

    [[nodiscard]] const std::string& needle() const { return needle_; }

    // Byte offset of the first occurrence at or after `from`, or nothing. The caller handles
    // the empty needle, which is found everywhere.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view haystack, std::size_t from) const;

    // Appends the code-point spans of every non-overlapping occurrence, left to right; each
    // search goes on from the end of the previous occurrence. Returns whether any was found.
    // An empty needle records nothing and reports no occurrence.
    bool find_all(std::string_view haystack, std::vector<Indices>& list_of_indices) const;

private:
    std::string needle_;
};

}  // namespace torvix
