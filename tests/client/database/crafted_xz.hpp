#pragma once

// Small compressed inputs that ask a decoder for far more than they hold.

#include <lzma.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvix::testing {

inline void put_little_endian(std::string& out, std::uint64_t value, std::size_t byte_count) {
    for (std::size_t i = 0; i < byte_count; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

inline void put_varint(std::string& out, std::uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

inline void put_crc32(std::string& out, std::string_view covered) {
    put_little_endian(out, lzma_crc32(reinterpret_cast<const std::uint8_t*>(covered.data()), covered.size(), 0), 4);
}

inline std::string xz_stream_flags(bool is_footer, std::uint64_t backward_size = 0) {
    lzma_stream_flags flags{};
    flags.version = 0;
    flags.check = LZMA_CHECK_CRC32;
    flags.backward_size = backward_size;
    std::string out(LZMA_STREAM_HEADER_SIZE, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(out.data());
    if ((is_footer ? lzma_stream_footer_encode(&flags, bytes) : lzma_stream_header_encode(&flags, bytes)) != LZMA_OK) {
        throw std::runtime_error("xz stream flags");
    }
    return out;
}

// An LZMA-alone header (13 bytes) with nothing after it.
inline std::string lzma_alone_header(std::uint32_t dictionary_size, std::uint64_t uncompressed_size,
                                     std::uint8_t properties = 0x5D) {
    std::string out(1, static_cast<char>(properties));
    put_little_endian(out, dictionary_size, 4);
    put_little_endian(out, uncompressed_size, 8);
    return out;
}

// A valid single-block xz stream of `data` whose block header is rewritten to name another
// LZMA2 dictionary size (40: 4 GiB), which decoding it does not need.
inline std::string xz_with_dictionary_byte(std::string_view data, std::uint8_t dictionary_byte) {
    std::string out(lzma_stream_buffer_bound(data.size()), '\0');
    std::size_t size = 0;
    if (lzma_easy_buffer_encode(0, LZMA_CHECK_CRC32, nullptr, reinterpret_cast<const std::uint8_t*>(data.data()),
                                data.size(), reinterpret_cast<std::uint8_t*>(out.data()), &size,
                                out.size()) != LZMA_OK) {
        throw std::runtime_error("xz encoding");
    }
    out.resize(size);
    const std::size_t header = LZMA_STREAM_HEADER_SIZE;
    const std::size_t header_size = (static_cast<std::uint8_t>(out[header]) + 1) * 4;
    const auto flags = static_cast<std::uint8_t>(out[header + 1]);
    std::size_t position = header + 2;
    const auto skip_varint = [&] {
        while ((static_cast<std::uint8_t>(out[position]) & 0x80) != 0) ++position;
        ++position;
    };
    if ((flags & 0x40) != 0) skip_varint();  // compressed size
    if ((flags & 0x80) != 0) skip_varint();  // uncompressed size
    // One filter, LZMA2, with its one properties byte: the dictionary size.
    if ((flags & 0x03) != 0 || out[position] != 0x21 || out[position + 1] != 0x01) {
        throw std::runtime_error("block header");
    }
    out[position + 2] = static_cast<char>(dictionary_byte);
    std::string crc;
    put_crc32(crc, std::string_view(out).substr(header, header_size - 4));
    out.replace(header + header_size - 4, 4, crc);
    return out;
}

// A stream header, an index that claims `record_count` blocks and gives one, and a footer: a
// few dozen bytes whose index, taken at its word, needs petabytes.
inline std::string xz_index_claiming_records(std::uint64_t record_count) {
    std::string index(1, '\0');
    put_varint(index, record_count);
    put_varint(index, 16);  // unpadded size of the one record given
    put_varint(index, 1);   // its uncompressed size
    while (index.size() % 4 != 0) index += '\0';
    put_crc32(index, index);
    return xz_stream_flags(false) + index + xz_stream_flags(true, index.size());
}

// A stream header, one block's worth of zeros and a valid index saying that block unpacks to
// `declared_size` bytes.
inline std::string xz_declaring_size(std::uint64_t declared_size) {
    constexpr std::uint64_t UNPADDED_SIZE = 64;
    lzma_index* index = lzma_index_init(nullptr);
    if (index == nullptr || lzma_index_append(index, nullptr, UNPADDED_SIZE, declared_size) != LZMA_OK) {
        throw std::runtime_error("xz index");
    }
    std::string encoded(lzma_index_size(index), '\0');
    std::size_t position = 0;
    const lzma_ret code =
        lzma_index_buffer_encode(index, reinterpret_cast<std::uint8_t*>(encoded.data()), &position, encoded.size());
    lzma_index_end(index, nullptr);
    if (code != LZMA_OK) throw std::runtime_error("xz index encoding");
    return xz_stream_flags(false) + std::string(UNPADDED_SIZE, '\0') + encoded +
           xz_stream_flags(true, encoded.size());
}

// `stream_count` xz streams of 1 MiB of zeros each, back to back: a few hundred bytes each.
inline std::string xz_zero_streams(std::size_t stream_count) {
    const std::string zeros(std::size_t{1} << 20, '\0');
    std::string one(lzma_stream_buffer_bound(zeros.size()), '\0');
    std::size_t size = 0;
    if (lzma_easy_buffer_encode(0, LZMA_CHECK_CRC32, nullptr, reinterpret_cast<const std::uint8_t*>(zeros.data()),
                                zeros.size(), reinterpret_cast<std::uint8_t*>(one.data()), &size,
                                one.size()) != LZMA_OK) {
        throw std::runtime_error("xz encoding");
    }
    one.resize(size);
    std::string out;
    for (std::size_t i = 0; i < stream_count; ++i) out += one;
    return out;
}

}  // namespace torvix::testing
