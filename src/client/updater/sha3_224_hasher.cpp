/*
 * Computes SHA3-224 digests through OpenSSL's EVP interface, piece by piece or over a whole buffer
 * in one call, and turns an OpenSSL failure into a DigestError.
 */
#include "client/updater/sha3_224_hasher.hpp"

#include <openssl/evp.h>

#include <string>

namespace torvix {

void Sha3_224Hasher::ContextDeleter::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha3_224Hasher::Sha3_224Hasher() : context_(EVP_MD_CTX_new()) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha3_224(), nullptr) != 1) {
        throw DigestError("Unable to start a SHA3-224 digest");
    }
}

Sha3_224Hasher::~Sha3_224Hasher() = default;

void Sha3_224Hasher::update(std::string_view data) {
    if (EVP_DigestUpdate(context_.get(), data.data(), data.size()) != 1) {
        throw DigestError("Unable to update a SHA3-224 digest");
    }
}

HexDigest Sha3_224Hasher::finish() {
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context_.get(), bytes, &length) != 1) {
        throw DigestError("Unable to finish a SHA3-224 digest");
    }
    // These are the 28 raw bytes of the digest (224 bits), not hex text. The length is passed
    // because a zero byte may occur among them.
    return HexDigest(std::string(reinterpret_cast<const char*>(bytes), length));
}

HexDigest sha3_224_digest(std::string_view data) {
    Sha3_224Hasher hasher;
    hasher.update(data);
    return hasher.finish();
}

}  // namespace torvix
