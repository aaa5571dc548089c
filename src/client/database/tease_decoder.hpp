#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "client/database/json_node.hpp"
#include "client/database/record_load_errors.hpp"
#include "client/database/tease.hpp"

namespace torvix {

using AuthorMap = std::unordered_map<std::int64_t, std::shared_ptr<const Author>>;

// Decodes one author object of the tease database; throws AuthorLoadError.
[[nodiscard]] Author load_author(std::int64_t author_id, const JsonNode& object);

// Decodes one tease object against the authors of the same file; throws TeaseLoadError. The
// first problem, in the order of the record's fields, is the one reported.
[[nodiscard]] Tease load_tease(std::int64_t tease_id, const JsonNode& object, const AuthorMap& authors);

// The tags of a "tgs" text: split at every colon, empty pieces dropped, all else kept.
[[nodiscard]] std::vector<std::string> split_tags(std::string_view text);

}  // namespace torvix
