#include "client/query/text_search.hpp"

#include <algorithm>
#include <cstring>

#include "common/util/utf8.hpp"

namespace torvix {

std::string lower_case_text(std::string_view text) {
    std::string lowered;
    lowered.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            lowered += (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte + 32) : static_cast<char>(byte);
            ++position;
            continue;
        }
        const std::size_t start = position;
        const char32_t code_point = decode_utf8(text, position);
        if (code_point == REPLACEMENT_CHARACTER && position == start + 1) {
            lowered += text[start];
            continue;
        }
        append_utf8(lowered, to_lower_code_point(code_point));
    }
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

LiteralSearcher::LiteralSearcher(std::string lower_cased_needle) : needle_(std::move(lower_cased_needle)) {
    if (needle_.size() > 1) searcher_.emplace(needle_.cbegin(), needle_.cend());
}

std::optional<std::size_t> LiteralSearcher::find(std::string_view haystack, std::size_t from) const {
    if (needle_.empty() || from >= haystack.size()) return std::nullopt;
    const char* const begin = haystack.data();
    const char* const end = begin + haystack.size();
    if (!searcher_) {
        const void* hit = std::memchr(begin + from, needle_.front(), haystack.size() - from);
        if (hit == nullptr) return std::nullopt;
        return static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
    }
    const auto found = (*searcher_)(begin + from, end);
    if (found.first == end) return std::nullopt;
    return static_cast<std::size_t>(found.first - begin);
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
