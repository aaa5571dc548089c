#include "client/query/text_search.hpp"

#include <algorithm>

#include "common/util/utf8.hpp"

namespace torvix {

std::string lower_case_text(std::string_view text) {
    // Written in place into a buffer of the text's size: ASCII, by far the most common case,
    // maps byte for byte; a few code points lengthen when lower-cased, and grow the buffer.
    std::string lowered(text.size(), '\0');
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
    return lowered;
}

int CodePointCounter::at(std::size_t byte_offset) {
    byte_offset = std::min(byte_offset, text_.size());
    for (; byte_position_ < byte_offset; ++byte_position_) {
        if (!is_utf8_continuation_byte(static_cast<unsigned char>(text_[byte_position_]))) {
            ++code_point_position_;
        }
    }
    return code_point_position_;
}

LiteralSearcher::LiteralSearcher(std::string lower_cased_needle) : needle_(std::move(lower_cased_needle)) {}

std::optional<std::size_t> LiteralSearcher::find(std::string_view haystack, std::size_t from) const {
    if (needle_.empty() || from >= haystack.size()) return std::nullopt;
    const std::size_t hit = haystack.find(needle_, from);
    if (hit == std::string_view::npos) return std::nullopt;
    return hit;
}

bool LiteralSearcher::find_all(std::string_view haystack, std::vector<Indices>& list_of_indices) const {
    if (needle_.empty()) return false;
    CodePointCounter counter(haystack);
    bool found_any = false;
    std::size_t from = 0;
    while (const auto hit = find(haystack, from)) {
        const int start = counter.at(*hit);
        const int end = counter.at(*hit + needle_.size());
        list_of_indices.push_back(Indices{start, end});
        found_any = true;
        from = *hit + needle_.size();
    }
    return found_any;
}

}  // namespace torvix
