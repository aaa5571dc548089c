#include "client/query/ascii_caseless_finder.hpp"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvix {

namespace {

bool is_ascii_letter(unsigned char byte) {
    const unsigned char folded = byte | 0x20;
    return folded >= 'a' && folded <= 'z';
}

}  // namespace

AsciiCaselessFinder::AsciiCaselessFinder(std::string_view lower_cased_needle) : needle_(lower_cased_needle) {
    case_bits_.reserve(needle_.size());
    for (const char c : needle_) case_bits_.push_back(is_ascii_letter(static_cast<unsigned char>(c)) ? 0x20 : 0);
}

bool AsciiCaselessFinder::matches_at(const unsigned char* at) const {
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        if (static_cast<unsigned char>(at[i] | case_bits_[i]) != static_cast<unsigned char>(needle_[i])) return false;
    }
    return true;
}

std::optional<std::size_t> AsciiCaselessFinder::find(std::string_view text, std::size_t from) const {
    const std::size_t length = needle_.size();
    if (length == 0 || from > text.size() || text.size() - from < length) return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t starts_end = text.size() - length + 1;
    std::size_t position = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle_.front());
    const __m128i first_bits = _mm_set1_epi8(static_cast<char>(case_bits_.front()));
    const __m128i last = _mm_set1_epi8(needle_.back());
    const __m128i last_bits = _mm_set1_epi8(static_cast<char>(case_bits_.back()));
    // Bit i set: the needle's first and last bytes hold for the start `block + i`.
    const auto candidates = [&](std::size_t block) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + length - 1));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, first_bits), first),
                                           _mm_cmpeq_epi8(_mm_or_si128(tails, last_bits), last));
        return static_cast<unsigned>(_mm_movemask_epi8(both));
    };
    const auto first_match = [&](std::size_t block, unsigned bits) -> std::optional<std::size_t> {
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t candidate = block + static_cast<std::size_t>(std::countr_zero(bits));
            if (matches_at(data + candidate)) return candidate;
        }
        return std::nullopt;
    };
    // Sixteen candidate starts at a time, while both loads stay inside the text.
    for (; position + 16 <= starts_end; position += 16) {
        if (const auto hit = first_match(position, candidates(position))) return hit;
    }
    // The last few starts: one more block ending at the last start, without the starts before
    // `position`.
    if (position < starts_end && starts_end >= 16) {
        const std::size_t block = starts_end - 16;
        return first_match(block, candidates(block) & (~0U << (position - block)));
    }
#endif
    for (; position < starts_end; ++position) {
        if (matches_at(data + position)) return position;
    }
    return std::nullopt;
}

}  // namespace torvix
