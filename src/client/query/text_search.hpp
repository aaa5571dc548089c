#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/ascii_caseless_finder.hpp"
#include "client/query/indices.hpp"

namespace torvix {

// Lower-cases a text one code point at a time with the simple mapping, so the result has as many
// code points as the text and every span found in it is a span of the text too. Bytes that are
// not valid UTF-8 are kept as they are.
[[nodiscard]] std::string lower_case_text(std::string_view text);
// The same, written into `lowered`, whose storage is reused.
void lower_case_text_into(std::string_view text, std::string& lowered);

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

// A lower-cased needle prepared once for searches over many texts. UTF-8 is self-synchronising,
// so a byte hit of a valid needle is always a code-point hit.
//
// The plain searches take texts that are lower-cased already. The searches that ignore case take
// the texts as they are and give exactly what the plain ones give on the lower-cased texts,
// without lower-casing the texts where they can: an ASCII needle is found in the text itself with
// ASCII case folding, which gives the same occurrences unless the text holds one of the few code
// points that lower-case into ASCII (İ, the Kelvin sign, watched for in the same scan) and the
// needle holds their image; a needle beyond ASCII can only occur in a text that holds some code
// point lower-casing to its first code point beyond ASCII. Only the other texts are lower-cased,
// into a buffer of the caller's. Lower-casing maps code point to code point, so the code-point spans agree.
// Searching is const and so safe from several threads at once.
class LiteralSearcher {
public:
    explicit LiteralSearcher(std::string lower_cased_needle);
    LiteralSearcher(const LiteralSearcher&) = delete;
    LiteralSearcher& operator=(const LiteralSearcher&) = delete;

    [[nodiscard]] const std::string& needle() const { return needle_; }

    // Byte offset of the first occurrence at or after `from` in a lower-cased text, or nothing.
    // The caller handles the empty needle, which is found everywhere.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view haystack, std::size_t from) const;

    // Appends the code-point spans of every non-overlapping occurrence in a lower-cased text, left
    // to right; each search goes on from the end of the previous occurrence. Returns whether any
    // was found. An empty needle records nothing and reports no occurrence.
    bool find_all(std::string_view haystack, std::vector<Indices>& list_of_indices) const;

    // find_all on the lower-cased form of `text`; `buffer` may be overwritten with it.
    bool find_all_ignoring_case(std::string_view text, std::vector<Indices>& list_of_indices,
                                std::string& buffer) const;
    // Whether find_all_ignoring_case would find anything, stopping at the first occurrence.
    [[nodiscard]] bool occurs_ignoring_case(std::string_view text, std::string& buffer) const;

private:
    // For a needle beyond ASCII: false when the text cannot hold it.
    [[nodiscard]] bool may_hold_needle_beyond_ascii(std::string_view text) const;

    std::string needle_;
    // Set for a needle of ASCII bytes only. When the needle holds a letter that a code point
    // beyond ASCII lower-cases into, it watches for the lead bytes of those code points.
    std::optional<AsciiCaselessFinder> ascii_finder_;
    // For a needle beyond ASCII: finders of the UTF-8 forms of every code point lower-casing to
    // its first code point beyond ASCII.
    std::vector<AsciiCaselessFinder> list_of_anchors_;
    // A needle that is not UTF-8 is always searched for in lower-cased texts.
    bool is_utf8_ = true;
};

}  // namespace torvix
