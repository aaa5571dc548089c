/*
 * Decides from the URL schemes alone whether an address named in a document may be fetched.
 */
#include "common/internet/address_policy.hpp"

#include "common/internet/split_url.hpp"
#include "common/util/quote.hpp"

namespace torvix {

std::optional<std::string> try_refuse_address_in_document(std::string_view document_url, std::string_view address) {
    constexpr std::string_view SECURE_SCHEME = "https";
    // A document of any other scheme, plain HTTP included, puts no limit on the addresses it
    // names.
    if (split_url(document_url).scheme != SECURE_SCHEME) return std::nullopt;
    const std::string scheme = split_url(address).scheme;
    if (scheme == SECURE_SCHEME) return std::nullopt;
    return "Refusing address with scheme " + in_quotes(scheme) + " in a document fetched over HTTPS";
}

}  // namespace torvix
