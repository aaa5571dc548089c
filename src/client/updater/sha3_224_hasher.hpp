#pragma once

#include <memory>
#include <string_view>

#include "client/updater/manifest/hex_digest.hpp"
#include "common/util/torvix_error.hpp"

struct evp_md_ctx_st;

namespace torvix {

// Raised when the digest machinery itself fails (never for ordinary input).
class DigestError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Computes a SHA3-224 digest over data given in pieces.
class Sha3_224Hasher {
public:
    Sha3_224Hasher();
    ~Sha3_224Hasher();
    Sha3_224Hasher(const Sha3_224Hasher&) = delete;
    Sha3_224Hasher& operator=(const Sha3_224Hasher&) = delete;

    void update(std::string_view data);
    // The digest of everything given; the hasher is spent afterwards.
    [[nodiscard]] HexDigest finish();

private:
    struct ContextDeleter {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextDeleter> context_;
};

HexDigest sha3_224_digest(std::string_view data);

}  // namespace torvix
