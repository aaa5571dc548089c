#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// Finds a lower-cased needle of ASCII bytes in a text without lower-casing the text: a needle
// letter matches either case of that letter, every other byte only itself. Bytes outside ASCII
// never match an ASCII needle, so its occurrences cover only ASCII bytes of the text; a needle of
// bytes beyond ASCII (a UTF-8 sequence) is found exactly. The scan tests the needle's
// first and last byte at sixteen positions at a time and compares the rest only where both hold,
// which keeps short needles of common letters fast on page text.
//
// The scan can also watch for up to two bytes outside ASCII in the same pass, for a caller that
// must know whether the text holds them. Searching is const and so safe from several threads at
// once.
class AsciiCaselessFinder {
public:
    // The needle must not be empty, and its ASCII letters lower-cased; the watched bytes, if any,
    // outside ASCII.
    explicit AsciiCaselessFinder(std::string_view lower_cased_needle, std::string_view watched_bytes = {});

    // A finder of two byte sequences of the same length that differ in one byte by the bit 0x20
    // only (the UTF-8 forms of the two cases of many letters, such as "ö" and "Ö"), in one scan.
    // Nothing when they are not such a pair.
    [[nodiscard]] static std::optional<AsciiCaselessFinder> of_case_pair(std::string_view a, std::string_view b);

    [[nodiscard]] std::size_t size() const { return needle_.size(); }

    // Byte offset of the first occurrence at or after `from`, or nothing.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view text, std::size_t from) const;
    // The same, and sets `saw_watched` when a watched byte may be in the text from `from` on, up
    // to the occurrence or, without one, to the end: calls that go on from the end of each
    // occurrence look at every byte outside the occurrences. It may be set without one.
    [[nodiscard]] std::optional<std::size_t> find(std::string_view text, std::size_t from, bool& saw_watched) const;

private:
    [[nodiscard]] bool matches_at(const unsigned char* at) const;
    [[nodiscard]] bool is_watched(unsigned char byte) const;
    template <bool WATCH>
    [[nodiscard]] std::optional<std::size_t> scan(std::string_view text, std::size_t from, bool& saw_watched) const;

    std::string needle_;
    // Per needle byte: 0x20 for a letter, so that OR-ing it into a text byte folds that byte's
    // case; 0 for any other byte, which must match exactly.
    std::vector<unsigned char> case_bits_;
    std::string watched_bytes_;
};

}  // namespace torvix
