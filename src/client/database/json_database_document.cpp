/*
 * Checks a whole JSON document once and then gives access to the members of its root object.
 * parse() must run first: it validates every value and records each member's position and type in
 * root_members_, which the checks and visit_member rely on. The simdjson on-demand parser moves
 * forward only, so visit_member rewinds the shared document and walks to the recorded position.
 * Load problems are reported as DatabaseLoadError.
 */
#include "client/database/json_database_document.hpp"

#include "client/database/json_node_reader.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

// The last argument tells simdjson how far past the text it may read. The bytes are not copied, so
// the buffer must outlive this object.
JsonDatabaseDocument::JsonDatabaseDocument(const PaddedBuffer& buffer)
    : input_(buffer.data(), buffer.size(), buffer.size() + PaddedBuffer::PADDING) {}

void JsonDatabaseDocument::parse() {
    ondemand::json_type root_type;
    try {
        document_ = take_json(parser_.iterate(input_));
        root_type = take_json(document_.type());
        std::string scratch;
        if (root_type == ondemand::json_type::object) {
            ondemand::object root = take_json(document_.get_object());
            std::size_t position = 0;
            for (auto field_result : root) {
                ondemand::field field = take_json(std::move(field_result));
                // The key is copied before its value is read, as the parser cannot go back to it
                // afterwards.
                std::string key = read_json_key(field);
                ondemand::value value = field.value();
                const ondemand::json_type type = take_json(value.type());
                const bool is_null = type == ondemand::json_type::null;
                // The type is judged from the first character only, so a misspelt null has to be
                // checked in full.
                if (is_null) {
                    check_null_literal(value);
                } else {
                    validate_json_value(value, scratch, 1);
                }
                // The last of several equal keys wins: {"a":1,"a":2} records position 1 for "a".
                // Repeated fields still count towards position, which keeps it in step with the
                // count in visit_member.
                root_members_.insert_or_assign(std::move(key), RootMember{position, type, is_null});
                ++position;
            }
        } else if (root_type == ondemand::json_type::array) {
            // An array root is refused in the end, but its items are validated first so that a
            // syntax error is reported in preference to the wrong root type.
            for (auto item : take_json(document_.get_array())) {
                validate_json_value(take_json(std::move(item)), scratch, 1);
            }
        } else {
            // A scalar root: reading it checks it.
            switch (root_type) {
                case ondemand::json_type::string: take_json(document_.get_raw_json_string()); break;
                case ondemand::json_type::number: take_json(document_.get_number()); break;
                case ondemand::json_type::boolean: take_json(document_.get_bool()); break;
                default: {
                    bool is_null = false;
                    if (document_.is_null().get(is_null) != simdjson::SUCCESS || !is_null) {
                        throw JsonDecodeError("Invalid literal");
                    }
                    break;
                }
            }
        }
        // Anything left after the root value is trailing garbage.
        const char* trailing = nullptr;
        // Success means the parser still stands on some text; at the true end it returns an error
        // instead.
        if (document_.current_location().get(trailing) == simdjson::SUCCESS) {
            throw JsonDecodeError("Extra data after the document at byte " + std::to_string(trailing - input_.data()));
        }
    } catch (const JsonParserError& error) {
        // The parser takes data after a complete root for a root that never ends.
        if (error.code() == simdjson::INCOMPLETE_ARRAY_OR_OBJECT) {
            if (const auto position = try_find_data_after_root({input_.data(), input_.length()})) {
                throw DatabaseLoadError("JSON decode error: Extra data after the document at byte " +
                                        std::to_string(*position));
            }
        }
        throw DatabaseLoadError(std::string{"JSON decode error: "} + error.what());
    } catch (const JsonDecodeError& error) {
        throw DatabaseLoadError(std::string{"JSON decode error: "} + error.what());
    }
    if (root_type != ondemand::json_type::object) throw DatabaseLoadError("Database root is not a dictionary");
}

// Treats a null member like an absent one, so callers report both as missing.
const JsonDatabaseDocument::RootMember* JsonDatabaseDocument::find_member(std::string_view key) const {
    const auto found = root_members_.find(key);
    if (found == root_members_.end() || found->second.is_null) return nullptr;
    return &found->second;
}

void JsonDatabaseDocument::check_format(std::int64_t expected) {
    const RootMember* member = find_member("fmt");
    if (member == nullptr) throw DatabaseLoadError("Database format key " + in_quotes("fmt") + " missing");
    // Read as any member is, so that a number too large for 64 bits is named as it stands.
    JsonNode format_node;
    // Any other type leaves format_node as it was constructed, and the integer test below refuses
    // it.
    if (member->type == ondemand::json_type::number) {
        try {
            visit_member("fmt", [&](ondemand::value value) { format_node = read_json_node(value, 1); });
        } catch (const JsonDecodeError& error) {
            throw DatabaseLoadError(std::string{"JSON decode error: "} + error.what());
        }
    }
    const bool is_integer = format_node.type() == JsonNode::Type::INTEGER;
    if (!is_integer) throw DatabaseLoadError("Database format key value " + in_quotes("fmt") + " is not an integer");
    // The range is tested first, so integer_value() is not asked of a number that does not fit.
    if (format_node.is_out_of_range() || format_node.integer_value() != expected) {
        throw DatabaseLoadError("Database has format " + in_quotes(format_node.text()) +
                                " which is not the expected format " + in_quotes(std::to_string(expected)));
    }
}

void JsonDatabaseDocument::check_object_member(std::string_view key, std::string_view what) {
    const RootMember* member = find_member(key);
    if (member == nullptr) {
        throw DatabaseLoadError("Database " + std::string{what} + " key " + in_quotes(key) + " missing");
    }
    if (member->type != ondemand::json_type::object) {
        throw DatabaseLoadError("Database " + std::string{what} + " key value " + in_quotes(key) +
                                " is not a dictionary");
    }
}

// Finds the field by counting, not by comparing keys, so a repeated key leads to the same
// occurrence that parse() recorded; position 2 is the third field. The value is usable only during
// the callback, which must not call visit_member on this document again, since the rewind would
// move the parser from under it.
void JsonDatabaseDocument::visit_member(std::string_view key,
                                        const std::function<void(ondemand::value)>& visit) {
    const RootMember* member = find_member(key);
    if (member == nullptr) throw DatabaseLoadError("Database key " + in_quotes(key) + " missing");
    document_.rewind();
    ondemand::object root = take_json(document_.get_object());
    std::size_t position = 0;
    for (auto field_result : root) {
        ondemand::field field = take_json(std::move(field_result));
        if (position++ == member->position) {
            visit(field.value());
            return;
        }
    }
}

}  // namespace torvix
