#include "client/query/text_search.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/util/utf8.hpp"

namespace torvix {

std::string lower_case_text(std::string_view text) {
    std::string lowered;
    lower_case_text_into(text, lowered);
    return lowered;
}

void lower_case_text_into(std::string_view text, std::string& lowered) {
    // Written in place into a buffer of the text's size: ASCII, by far the most common case,
    // maps byte for byte; a few code points lengthen when lower-cased, and grow the buffer.
    lowered.resize(text.size());
    std::size_t out = 0;
    std::size_t position = 0;
    std::string encoded;
    while (position < text.size()) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            lowered[out++] = (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : static_cast<char>(byte);
            ++position;
            continue;
        }
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(text, position);
        encoded.clear();
        if (code_point == REPLACEMENT_CHARACTER && position == start + 1) {
            encoded += text[start];  // not UTF-8: kept as it is
        } else {
            append_utf8(encoded, to_lower_code_point(code_point));
        }
        if (out + encoded.size() + (text.size() - position) > lowered.size()) {
            lowered.resize(out + encoded.size() + (text.size() - position));
        }
        lowered.replace(out, encoded.size(), encoded);
        out += encoded.size();
    }
    lowered.resize(out);
}

int CodePointCounter::at(std::size_t byte_offset) {
    byte_offset = std::min(byte_offset, text_.size());
    // Eight bytes at a time: a continuation byte is one with its top bit set and the next one
    // clear, and every other byte starts a code point.
    constexpr std::uint64_t TOP_BITS = 0x8080808080808080ULL;
    for (; byte_position_ + 8 <= byte_offset; byte_position_ += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text_.data() + byte_position_, sizeof word);
        const auto continuation_bytes = std::popcount(word & ~(word << 1) & TOP_BITS);
        code_point_position_ += 8 - continuation_bytes;
    }
    for (; byte_position_ < byte_offset; ++byte_position_) {
        if (!is_utf8_continuation_byte(static_cast<unsigned char>(text_[byte_position_]))) {
            ++code_point_position_;
        }
    }
    return code_point_position_;
}

namespace {

// Appends the spans of the occurrences that `find(text, from)` reports one after another.
template <typename Find>
bool append_occurrences(std::string_view text, std::size_t needle_size, const Find& find,
                        std::vector<Indices>& list_of_indices) {
    CodePointCounter counter(text);
    bool found_any = false;
    std::size_t from = 0;
    while (const std::optional<std::size_t> hit = find(text, from)) {
        const int start = counter.at(*hit);
        const int end = counter.at(*hit + needle_size);
        list_of_indices.push_back(Indices{start, end});
        found_any = true;
        from = *hit + needle_size;
    }
    return found_any;
}

bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

LiteralSearcher::LiteralSearcher(std::string lower_cased_needle) : needle_(std::move(lower_cased_needle)) {
    if (needle_.empty()) return;
    if (is_ascii(needle_)) {
        // The scan watches for the lead bytes of the code points that lower-case into the needle.
        std::string lead_bytes;
        for (const char32_t code_point : CODE_POINTS_LOWERING_INTO_ASCII) {
            if (needle_.find(static_cast<char>(to_lower_code_point(code_point))) == std::string::npos) continue;
            std::string encoded;
            append_utf8(encoded, code_point);
            lead_bytes += encoded.front();
        }
        ascii_finder_.emplace(needle_, lead_bytes);
        return;
    }
    std::size_t position = 0;
    std::optional<char32_t> first_beyond_ascii;
    while (position < needle_.size()) {
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(needle_, position);
        if (code_point == REPLACEMENT_CHARACTER && position == start + 1) {
            is_utf8_ = false;
            return;
        }
        if (code_point >= 0x80 && !first_beyond_ascii) first_beyond_ascii = code_point;
    }
    std::vector<std::string> list_of_forms;
    for (const char32_t code_point : code_points_lowering_to(*first_beyond_ascii)) {
        append_utf8(list_of_forms.emplace_back(), code_point);
    }
    // The forms' bytes are all beyond ASCII, which the finder matches exactly, sixteen places at a
    // time: much faster than a byte search on texts where their lead byte is common. The two cases
    // of most letters differ by one bit, and one scan finds both.
    while (!list_of_forms.empty()) {
        const std::string form = std::move(list_of_forms.back());
        list_of_forms.pop_back();
        std::optional<AsciiCaselessFinder> pair;
        for (std::size_t other = 0; other < list_of_forms.size(); ++other) {
            pair = AsciiCaselessFinder::of_case_pair(form, list_of_forms[other]);
            if (pair) {
                list_of_forms.erase(list_of_forms.begin() + static_cast<std::ptrdiff_t>(other));
                break;
            }
        }
        list_of_anchors_.push_back(pair ? std::move(*pair) : AsciiCaselessFinder(form));
    }
}

std::optional<std::size_t> LiteralSearcher::find(std::string_view haystack, std::size_t from) const {
    if (needle_.empty() || from >= haystack.size()) return std::nullopt;
    const std::size_t hit = haystack.find(needle_, from);
    if (hit == std::string_view::npos) return std::nullopt;
    return hit;
}

bool LiteralSearcher::find_all(std::string_view haystack, std::vector<Indices>& list_of_indices) const {
    if (needle_.empty()) return false;
    return append_occurrences(
        haystack, needle_.size(), [this](std::string_view text, std::size_t from) { return find(text, from); },
        list_of_indices);
}

bool LiteralSearcher::may_hold_needle_beyond_ascii(std::string_view text) const {
    if (!is_utf8_) return true;
    return std::any_of(list_of_anchors_.begin(), list_of_anchors_.end(),
                       [&](const AsciiCaselessFinder& anchor) { return anchor.find(text, 0).has_value(); });
}

bool LiteralSearcher::find_all_ignoring_case(std::string_view text, std::vector<Indices>& list_of_indices,
                                             std::string& buffer) const {
    if (needle_.empty()) return false;
    if (ascii_finder_) {
        const std::size_t recorded = list_of_indices.size();
        bool saw_lead_byte = false;
        const bool found = append_occurrences(
            text, needle_.size(),
            [&](std::string_view searched, std::size_t from) { return ascii_finder_->find(searched, from, saw_lead_byte); },
            list_of_indices);
        if (!saw_lead_byte || !has_code_point_lowering_into_ascii(text)) return found;
        // Some of the occurrences run through a code point that lower-cases into the needle.
        list_of_indices.resize(recorded);
    } else if (!may_hold_needle_beyond_ascii(text)) {
        return false;
    }
    lower_case_text_into(text, buffer);
    return find_all(buffer, list_of_indices);
}

bool LiteralSearcher::occurs_ignoring_case(std::string_view text, std::string& buffer) const {
    if (needle_.empty()) return false;
    if (ascii_finder_) {
        // An occurrence of ASCII bytes is one in the lower-cased text as well.
        bool saw_lead_byte = false;
        if (ascii_finder_->find(text, 0, saw_lead_byte)) return true;
        if (!saw_lead_byte || !has_code_point_lowering_into_ascii(text)) return false;
    } else if (!may_hold_needle_beyond_ascii(text)) {
        return false;
    }
    lower_case_text_into(text, buffer);
    return find(buffer, 0).has_value();
}

}  // namespace torvix
