/*
 * Checks which addresses a document may name, given the URL that the document itself came from.
 * Each pair of URLs goes through try_refuse_address_in_document, which gives no value for an
 * allowed address and a full error line for a refused one. The pairs are independent, so the order
 * of the table does not matter.
 */
#include "common/internet/address_policy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvix {
namespace {

TEST(AddressPolicyTest, DocumentsFetchedOverHttpsNameOnlyHttpsAddresses) {
    struct Case {
        std::string document_url;
        std::string address;
        std::optional<std::string> expected;
    };
    // Schemes match in either case on both sides: HTTPS: is accepted as an address, and a document
    // at an HTTPS: URL is still held to the rule. An address without a scheme is refused too, with
    // empty quotes in its line.
    const std::vector<Case> cases = {
        {"https://example.org/directory.json", "https://cdn.example.org/versions.json", std::nullopt},
        {"https://example.org/directory.json", "HTTPS://cdn.example.org/versions.json", std::nullopt},
        {"https://example.org/directory.json", "file:///dev/zero",
         "Refusing address with scheme 'file' in a document fetched over HTTPS"},
        {"HTTPS://example.org/directory.json", "file:/etc/passwd",
         "Refusing address with scheme 'file' in a document fetched over HTTPS"},
        {"https://example.org/directory.json", "http://example.org/versions.json",
         "Refusing address with scheme 'http' in a document fetched over HTTPS"},
        {"https://example.org/directory.json", "/versions.json",
         "Refusing address with scheme '' in a document fetched over HTTPS"},
        // Updates served from disk may name files, and may also name a server.
        {"file:///srv/update/directory.json", "file:///srv/update/versions.json", std::nullopt},
        {"file:///srv/update/directory.json", "https://example.org/versions.json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document_url + " -> " + c.address);
        EXPECT_EQ(try_refuse_address_in_document(c.document_url, c.address), c.expected);
    }
}

}  // namespace
}  // namespace torvix
