#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/util/torvix_error.hpp"

namespace torvix {

class HexDigestError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

class IHexDigest {
public:
    virtual ~IHexDigest() = default;
    // The raw digest bytes.
    [[nodiscard]] virtual const std::string& digest_bytes() const = 0;
    // Lower-case hexadecimal, two digits per byte.
    [[nodiscard]] virtual std::string text() const = 0;
};

// The SHA3-224 digest of a file's content, by which assets and core files are named.
class HexDigest final : public IHexDigest {
public:
    static constexpr std::string_view ALGORITHM_NAME = "SHA3-224";
    static constexpr std::size_t DIGEST_SIZE = 28;

    // The empty digest, equal to no real one.
    HexDigest() = default;
    explicit HexDigest(std::string bytes) : bytes_(std::move(bytes)) {}

    // Hex digits in either case, two per byte, with ASCII white space allowed around byte
    // pairs; must give exactly DIGEST_SIZE bytes. Throws HexDigestError.
    static HexDigest parse(std::string_view text);
    static std::optional<HexDigest> try_parse(std::string_view text);

    [[nodiscard]] const std::string& digest_bytes() const override { return bytes_; }
    [[nodiscard]] std::string text() const override;
    [[nodiscard]] std::size_t hash() const { return std::hash<std::string>{}(bytes_); }

    friend bool operator==(const HexDigest& first, const HexDigest& second) { return first.bytes_ == second.bytes_; }

private:
    std::string bytes_;
};

}  // namespace torvix

template <>
struct std::hash<torvix::HexDigest> {
    std::size_t operator()(const torvix::HexDigest& value) const noexcept { return value.hash(); }
};
