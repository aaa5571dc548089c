#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Why an address found in a document must not be fetched, or nothing when it may be. A
// document fetched over HTTPS may only name HTTPS addresses: its server must not be able to
// send the program to local files or to an unprotected connection. A local document (a file
// URL, for updates served from disk) may name either kind.
std::optional<std::string> try_refuse_address_in_document(std::string_view document_url, std::string_view address);

}  // namespace torvix
