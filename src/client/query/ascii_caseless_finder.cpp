/*
 * Searches by OR-ing a mask into each text byte before comparing it with the needle, so folding
 * case needs no copy of the text. Both find overloads lead to scan, which is instantiated with and
 * without the watch for extra bytes. With SSE2 and at least sixteen possible starts, scan filters
 * whole blocks and confirms the survivors with matches_at; otherwise it tries one start after
 * another. Offsets returned count from the beginning of the text, not from `from`.
 */
#include "client/query/ascii_caseless_finder.hpp"

#include <algorithm>
#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace torvix {

namespace {

// OR-ing 0x20 brings only letters into a to z: 'K' (0x4B) gives 0x6B, while '[' (0x5B) gives 0x7B,
// just past 'z'.
bool is_ascii_letter(unsigned char byte) {
    const unsigned char folded = byte | 0x20;
    return folded >= 'a' && folded <= 'z';
}

}  // namespace

AsciiCaselessFinder::AsciiCaselessFinder(std::string_view lower_cased_needle, std::string_view watched_bytes)
    : needle_(lower_cased_needle), watched_bytes_(watched_bytes.substr(0, 2)) {
    case_bits_.reserve(needle_.size());
    for (const char c : needle_) case_bits_.push_back(is_ascii_letter(static_cast<unsigned char>(c)) ? 0x20 : 0);
}

std::optional<AsciiCaselessFinder> AsciiCaselessFinder::of_case_pair(std::string_view a, std::string_view b) {
    if (a.empty() || a.size() != b.size()) return std::nullopt;
    std::optional<std::size_t> differing;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        // A second difference, or one in another bit, rules the pair out. C3 B6 and C3 96 pass, as
        // B6 xor 96 is 20.
        if (differing || (a[i] ^ b[i]) != 0x20) return std::nullopt;
        differing = i;
    }
    if (!differing) return std::nullopt;
    AsciiCaselessFinder finder(a);
    // Exact bytes everywhere but the differing one, which matches with or without the bit.
    std::fill(finder.case_bits_.begin(), finder.case_bits_.end(), 0);
    finder.case_bits_[*differing] = 0x20;
    // The needle byte must carry the bit, since matches_at compares it with a text byte that has
    // the bit set; C3 96 given as `a` is therefore stored as C3 B6.
    finder.needle_[*differing] = static_cast<char>(a[*differing] | 0x20);
    return finder;
}

bool AsciiCaselessFinder::matches_at(const unsigned char* at) const {
    for (std::size_t i = 0; i < needle_.size(); ++i) {
        if (static_cast<unsigned char>(at[i] | case_bits_[i]) != static_cast<unsigned char>(needle_[i])) return false;
    }
    return true;
}

bool AsciiCaselessFinder::is_watched(unsigned char byte) const {
    // Both ends of the watched bytes: one watched byte is simply compared twice.
    return byte == static_cast<unsigned char>(watched_bytes_.front()) ||
           byte == static_cast<unsigned char>(watched_bytes_.back());
}

std::optional<std::size_t> AsciiCaselessFinder::find(std::string_view text, std::size_t from) const {
    bool unused = false;
    return scan<false>(text, from, unused);
}

std::optional<std::size_t> AsciiCaselessFinder::find(std::string_view text, std::size_t from,
                                                     bool& saw_watched) const {
    // With nothing to watch, is_watched would call front() and back() on an empty string, so the
    // plain scan runs and the flag stays as it was.
    if (watched_bytes_.empty()) return scan<false>(text, from, saw_watched);
    return scan<true>(text, from, saw_watched);
}

template <bool WATCH>
std::optional<std::size_t> AsciiCaselessFinder::scan(std::string_view text, std::size_t from,
                                                     bool& saw_watched) const {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    const auto watch_bytes = [&](std::size_t begin, std::size_t end) {
        if constexpr (WATCH) {
            bool seen = false;
            for (std::size_t i = begin; i < end; ++i) seen |= is_watched(data[i]);
            saw_watched = saw_watched || seen;
        }
    };
    const std::size_t length = needle_.size();
    // The order matters: once `from` is known to lie within the text, the subtraction cannot wrap
    // around.
    if (length == 0 || from > text.size() || text.size() - from < length) {
        if (from < text.size()) watch_bytes(from, text.size());
        return std::nullopt;
    }
    // One past the last start at which the needle fits: 20 bytes and a needle of 3 give 18.
    const std::size_t starts_end = text.size() - length + 1;
    std::size_t position = from;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(needle_.front());
    const __m128i first_bits = _mm_set1_epi8(static_cast<char>(case_bits_.front()));
    const __m128i last = _mm_set1_epi8(needle_.back());
    const __m128i last_bits = _mm_set1_epi8(static_cast<char>(case_bits_.back()));
    const __m128i watched_a = _mm_set1_epi8(WATCH ? watched_bytes_.front() : 0);
    const __m128i watched_b = _mm_set1_epi8(WATCH ? watched_bytes_.back() : 0);
    // Kept in a register across blocks: the watch looks at each block's sixteen bytes, and the
    // bytes after the last start are looked at apart.
    __m128i watched_seen = _mm_setzero_si128();
    // Bit i set: the needle's first and last bytes hold for the start `block + i`.
    const auto candidates = [&](std::size_t block, __m128i& seen) {
        const __m128i heads = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block));
        // Shifted by length - 1, so that byte i is compared with the needle's last byte for the
        // start block + i; for a needle of one byte both loads are the same.
        const __m128i tails = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + block + length - 1));
        if constexpr (WATCH) {
            seen = _mm_or_si128(seen, _mm_or_si128(_mm_cmpeq_epi8(heads, watched_a), _mm_cmpeq_epi8(heads, watched_b)));
        }
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(heads, first_bits), first),
                                           _mm_cmpeq_epi8(_mm_or_si128(tails, last_bits), last));
        return static_cast<unsigned>(_mm_movemask_epi8(both));
    };
    const auto first_match = [&](std::size_t block, unsigned bits) -> std::optional<std::size_t> {
        // Each round clears the lowest set bit, so candidates are tried from left to right and the
        // first hit is the earliest.
        for (; bits != 0; bits &= bits - 1) {
            const std::size_t candidate = block + static_cast<std::size_t>(std::countr_zero(bits));
            if (matches_at(data + candidate)) return candidate;
        }
        return std::nullopt;
    };
    const auto note_watched = [&] {
        if constexpr (WATCH) {
            if (_mm_movemask_epi8(watched_seen) != 0) saw_watched = true;
        }
    };
    if (position + 16 <= starts_end) {
        // Sixteen candidate starts at a time, while both loads stay inside the text.
        __m128i seen = _mm_setzero_si128();
        // The tail load ends at position + length + 14, which this bound keeps at or below the
        // text's last index.
        for (; position + 16 <= starts_end; position += 16) {
            const unsigned bits = candidates(position, seen);
            if (bits == 0) continue;
            if (const auto hit = first_match(position, bits)) {
                watched_seen = seen;
                note_watched();
                return hit;
            }
        }
        watched_seen = seen;
        // The last few starts: one more block ending at the last start, without the starts before
        // `position`.
        if (position < starts_end) {
            // With 20 starts from 0, the loop stops at 16, this block begins at 4, and the shift
            // by 12 keeps only starts 16 to 19. The masked starts were tried already.
            const std::size_t block = starts_end - 16;
            if (const auto hit = first_match(block, candidates(block, watched_seen) & (~0U << (position - block)))) {
                note_watched();
                return hit;
            }
        }
        note_watched();
        // The blocks watched only bytes at possible starts; the last length - 1 bytes are looked
        // at here.
        watch_bytes(starts_end, text.size());
        return std::nullopt;
    }
#endif
    for (; position < starts_end; ++position) {
        if (matches_at(data + position)) {
            watch_bytes(from, position);
            return position;
        }
    }
    watch_bytes(from, text.size());
    return std::nullopt;
}

}  // namespace torvix
