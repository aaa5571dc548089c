#pragma once

#include <simdjson.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/database/json_node.hpp"
#include "client/database/tease.hpp"
#include "client/database/tease_decoder.hpp"

namespace torvix {

// The member name of an author or a tease as an id of at least `minimum`. Throws
// DatabaseLoadError naming `name_of_id` ("authorId", "teaseId").
[[nodiscard]] std::int64_t read_member_id(std::string_view raw_id, std::string_view name_of_id, std::int64_t minimum);

// Decodes every author member of the "ats" object in file order. Throws DatabaseLoadError or
// JsonDecodeError.
[[nodiscard]] AuthorMap assemble_authors(simdjson::ondemand::value authors_value);

// Collects decoded teases in file order; a repeated id replaces the earlier tease in the earlier
// one's place.
class TeaseListBuilder {
public:
    // Decodes one tease member's value against the authors. Throws DatabaseLoadError or
    // JsonDecodeError.
    void add(std::int64_t tease_id, simdjson::ondemand::value value, const AuthorMap& authors);
    // The same for a tease object already read.
    void add(std::int64_t tease_id, const JsonNode& object, const AuthorMap& authors);

    [[nodiscard]] std::vector<Tease> take() { return std::move(teases_); }

private:
    std::vector<Tease> teases_;
    std::unordered_map<std::int64_t, std::size_t> index_of_id_;
};

}  // namespace torvix
