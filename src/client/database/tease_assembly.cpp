/*
 * Turns the author and tease members of the database's JSON into records, rewording record errors
 * as DatabaseLoadError with the kind of record in front. The authors must be assembled first,
 * because each tease is decoded against their map. Both ways of adding a tease end in the JsonNode
 * overload, which alone changes the list and its index.
 */
#include "client/database/tease_assembly.hpp"

#include <memory>
#include <string>

#include "client/database/database_load_error.hpp"
#include "client/database/database_member_id.hpp"
#include "client/database/json_node_reader.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

std::int64_t read_member_id(std::string_view raw_id, std::string_view name_of_id, std::int64_t minimum) {
    const auto id = try_parse_member_id(raw_id);
    if (!id) throw DatabaseLoadError("Invalid " + std::string{name_of_id} + " value " + in_quotes(raw_id));
    // A number below the minimum gets a message of its own: with a minimum of 1, an id of 0 is out
    // of range rather than invalid.
    if (*id < minimum) {
        throw DatabaseLoadError("Out of range " + std::string{name_of_id} + " " + in_quotes(std::to_string(*id)));
    }
    return *id;
}

AuthorMap assemble_authors(ondemand::value authors_value) {
    AuthorMap authors;
    for (auto field_result : take_json(authors_value.get_object())) {
        ondemand::field field = take_json(std::move(field_result));
        const std::int64_t author_id = read_member_id(read_json_key(field), "authorId", 0);
        ondemand::value value = field.value();
        // Asking for the type does not consume the value, so it can still be read below.
        if (take_json(value.type()) != ondemand::json_type::object) {
            throw DatabaseLoadError("Database author object @" + std::to_string(author_id) + " is not a dictionary");
        }
        const JsonNode object = read_json_node(value);
        try {
            // A repeated author id keeps the later record.
            authors.insert_or_assign(author_id, std::make_shared<const Author>(load_author(author_id, object)));
        } catch (const AuthorLoadError& error) {
            throw DatabaseLoadError(std::string{"Author load error: "} + error.what());
        }
    }
    return authors;
}

void TeaseListBuilder::add(std::int64_t tease_id, ondemand::value value, const AuthorMap& authors) {
    if (take_json(value.type()) != ondemand::json_type::object) {
        throw DatabaseLoadError("Database tease object #" + std::to_string(tease_id) + " is not a dictionary");
    }
    add(tease_id, read_json_node(value), authors);
}

void TeaseListBuilder::add(std::int64_t tease_id, const JsonNode& object, const AuthorMap& authors) {
    try {
        // Decoded before the index is touched, so a tease that fails leaves no entry pointing at a
        // missing element.
        Tease tease = load_tease(tease_id, object, authors);
        // The current size is the position a new tease will take. Ids 5, 8, 5 give positions 0 and
        // 1, and the third tease then overwrites position 0.
        const auto [existing, inserted] = index_of_id_.try_emplace(tease_id, teases_.size());
        if (inserted) {
            teases_.push_back(std::move(tease));
        } else {
            teases_[existing->second] = std::move(tease);
        }
    } catch (const TeaseLoadError& error) {
        throw DatabaseLoadError(std::string{"Tease load error: "} + error.what());
    }
}

}  // namespace torvix
