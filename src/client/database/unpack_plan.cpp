#include "client/database/unpack_plan.hpp"

#include <lzma.h>

#include <algorithm>
#include <cstring>

#include "common/util/number_text.hpp"

namespace torvix {

namespace {

constexpr std::uint8_t XZ_MAGIC[6] = {0xFD, '7', 'z', 'X', 'Z', 0x00};
constexpr std::size_t LZMA_ALONE_HEADER_SIZE = 13;

// xz packs the catalogue's JSON about 4 to 10 times and images hardly at all, while runs of one
// byte pack thousands of times. 256 times the packed size, and at least 64 MiB, is far above any
// real data file, yet stops a crafted one long before it takes the machine's memory.
constexpr std::uint64_t MAX_UNPACK_RATIO = 256;
constexpr std::uint64_t MIN_MAX_UNPACKED_SIZE = std::uint64_t{64} << 20;

// A dictionary larger than the data it unpacks to is of no use, so the decoder may take a few
// times the unpacked size; at least enough for the 64 MiB dictionary of xz's strongest presets
// with the threaded decoder's buffers beside it.
constexpr std::uint64_t MEMORY_HEADROOM = 4;
constexpr std::uint64_t MIN_MEMORY_LIMIT = std::uint64_t{256} << 20;

// The size and blocks that a single xz stream's index gives, when that stream is the whole input.
void read_xz_index(std::string_view bytes, UnpackPlan& plan) {
    if (bytes.size() < 2 * LZMA_STREAM_HEADER_SIZE) return;
    const auto* end = reinterpret_cast<const std::uint8_t*>(bytes.data() + bytes.size());
    lzma_stream_flags footer;
    if (lzma_stream_footer_decode(&footer, end - LZMA_STREAM_HEADER_SIZE) != LZMA_OK) return;
    const std::uint64_t index_size = footer.backward_size;
    if (index_size + 2 * LZMA_STREAM_HEADER_SIZE > bytes.size()) return;
    // Every record takes at least two bytes of the index: an index that claims more records
    // than that is refused before anything is reserved for them.
    std::uint64_t memlimit = lzma_index_memusage(1, index_size / 2);
    lzma_index* index = nullptr;
    std::size_t position = 0;
    const auto* index_start = end - LZMA_STREAM_HEADER_SIZE - index_size;
    if (lzma_index_buffer_decode(&index, &memlimit, nullptr, index_start, &position, index_size) != LZMA_OK) return;
    const std::uint64_t uncompressed_size = lzma_index_uncompressed_size(index);
    const std::uint64_t block_count = lzma_index_block_count(index);
    const std::uint64_t file_size = lzma_index_file_size(index);
    lzma_index_end(index, nullptr);
    // Only trust it when this one stream is the whole input.
    if (file_size != bytes.size()) return;
    plan.declared_size = uncompressed_size;
    plan.block_count = block_count;
}

std::uint64_t little_endian(std::string_view bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = (value << 8) | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

// The uncompressed size of an LZMA-alone header; all ones means unknown.
std::optional<std::uint64_t> read_alone_size(std::string_view bytes) {
    if (!starts_with_lzma_alone_header(bytes)) return std::nullopt;
    const std::uint64_t size = little_endian(bytes.substr(5, 8));
    if (size == UINT64_MAX) return std::nullopt;
    return size;
}

}  // namespace

bool starts_with_xz_magic(std::string_view bytes) {
    return bytes.size() >= sizeof XZ_MAGIC && std::memcmp(bytes.data(), XZ_MAGIC, sizeof XZ_MAGIC) == 0;
}

bool starts_with_lzma_alone_header(std::string_view bytes) {
    if (bytes.size() < LZMA_ALONE_HEADER_SIZE) return false;
    // The properties byte: (pb * 5 + lp) * 9 + lc, with pb and lp at most 4, lc at most 8.
    const auto properties = static_cast<std::uint8_t>(bytes[0]);
    if (properties >= 9 * 5 * 5) return false;
    const unsigned lc = properties % 9;
    const unsigned lp = properties / 9 % 5;
    if (lc + lp > LZMA_LCLP_MAX) return false;
    // The dictionary size is 2^n or 2^n + 2^(n-1), or all ones.
    const auto dictionary = static_cast<std::uint32_t>(little_endian(bytes.substr(1, 4)));
    if (dictionary != UINT32_MAX) {
        std::uint32_t rounded = dictionary - 1;
        for (const unsigned shift : {1U, 2U, 4U, 8U, 16U}) rounded |= rounded >> shift;
        ++rounded;
        if (dictionary != rounded && dictionary != rounded - (rounded >> 2)) return false;
    }
    // A known size is below 256 GiB.
    const std::uint64_t size = little_endian(bytes.substr(5, 8));
    return size == UINT64_MAX || size < (std::uint64_t{1} << 38);
}

UnpackPlan plan_unpacking(std::string_view compressed) {
    UnpackPlan plan;
    plan.is_xz = starts_with_xz_magic(compressed);
    if (plan.is_xz) {
        read_xz_index(compressed, plan);
    } else {
        plan.declared_size = read_alone_size(compressed);
    }
    plan.max_unpacked_size = std::min(
        MAX_UNPACKED_SIZE, std::max<std::uint64_t>(MIN_MAX_UNPACKED_SIZE, MAX_UNPACK_RATIO * compressed.size()));
    const std::uint64_t expected = std::min(plan.declared_size.value_or(plan.max_unpacked_size), plan.max_unpacked_size);
    plan.memory_limit = std::max(MIN_MEMORY_LIMIT, MEMORY_HEADROOM * expected);
    return plan;
}

std::string unpacked_size_limit_reason(std::uint64_t max_unpacked_size) {
    return "Unpacked data exceeds the limit of " + with_thousands_commas(max_unpacked_size) + " bytes";
}

}  // namespace torvix
