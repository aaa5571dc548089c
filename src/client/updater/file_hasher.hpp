#pragma once

#include <cstddef>
#include <filesystem>

#include "client/updater/manifest/hex_digest.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

class HashError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

class HashFileNotFoundError : public HashError {
public:
    using HashError::HashError;
};

// Computes the SHA3-224 digest of an installed file.
class IFileHasher {
public:
    virtual ~IFileHasher() = default;
    // Throws HashFileNotFoundError when there is no such file, HashError for anything else.
    [[nodiscard]] virtual HexDigest hash_file(const std::filesystem::path& path) const = 0;
};

// Reads the file in fixed blocks, so that large files never sit in memory whole.
class LocalFileHasher final : public IFileHasher {
public:
    static constexpr std::size_t BLOCK_SIZE = 65'536;

    [[nodiscard]] HexDigest hash_file(const std::filesystem::path& path) const override;
};

}  // namespace torvix
