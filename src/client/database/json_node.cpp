/*
 * Builds one JSON value in memory and reads it back. The static factories set the type and the
 * fields that go with it and leave the rest at their defaults, so callers look at the type before
 * asking for a value. String text is held as an escaped view and decoded on request, so the memory
 * it points into must stay alive. For messages, text() handles the outermost value and
 * append_literal() recurses through arrays and objects.
 */
#include "client/database/json_node.hpp"

#include <cstdlib>
#include <limits>

#include "client/database/json_string.hpp"
#include "client/database/tease_property.hpp"

namespace torvix {

JsonNode JsonNode::boolean(bool value) {
    JsonNode node;
    node.type_ = Type::BOOL;
    node.boolean_ = value;
    return node;
}

JsonNode JsonNode::integer(std::int64_t value) {
    JsonNode node;
    node.type_ = Type::INTEGER;
    node.integer_ = value;
    return node;
}

JsonNode JsonNode::decimal(double value) {
    JsonNode node;
    node.type_ = Type::DECIMAL;
    node.decimal_ = value;
    return node;
}

JsonNode JsonNode::out_of_range_number(std::string_view text) {
    JsonNode node;
    // The form decides the type, not the size: 1180591620717411303424 (2^70) becomes an INTEGER
    // holding the int64 maximum and about 1.18e21, while 1e400 becomes a DECIMAL holding infinity.
    const bool is_integer = text.find_first_of(".eE") == std::string_view::npos;
    node.type_ = is_integer ? Type::INTEGER : Type::DECIMAL;
    node.out_of_range_ = true;
    node.string_ = text;
    const bool negative = text.starts_with('-');
    node.integer_ = negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // strtod gives the infinity of the sign on overflow, and zero on underflow.
    node.decimal_ = std::strtod(std::string{text}.c_str(), nullptr);
    return node;
}

JsonNode JsonNode::string(std::string_view escaped_body) {
    JsonNode node;
    node.type_ = Type::STRING;
    node.string_ = escaped_body;
    return node;
}

JsonNode JsonNode::array(std::vector<JsonNode> items) {
    JsonNode node;
    node.type_ = Type::ARRAY;
    node.items_ = std::move(items);
    return node;
}

JsonNode JsonNode::object(std::vector<JsonMember> members) {
    JsonNode node;
    node.type_ = Type::OBJECT;
    node.members_ = std::move(members);
    return node;
}

double JsonNode::decimal_value() const {
    // An out-of-range integer must not be converted from integer_, which was clamped to an int64
    // limit; decimal_ holds the closer value.
    return type_ == Type::INTEGER && !out_of_range_ ? static_cast<double>(integer_) : decimal_;
}

std::string JsonNode::string_value() const { return unescape_json_string(string_); }

const JsonNode* JsonNode::find(std::string_view key) const {
    // Walking backwards makes {"a":1,"a":2} give 2. The returned pointer refers into this node's
    // own members, so it lasts no longer than they do.
    for (auto member = members_.rbegin(); member != members_.rend(); ++member) {
        if (member->key == key) return &member->value;
    }
    return nullptr;
}

std::string JsonNode::text() const {
    // Only an outermost string goes without quotes; strings inside a container get single quotes
    // from append_literal().
    if (type_ == Type::STRING) return string_value();
    if (out_of_range_) return std::string{string_};
    std::string out;
    append_literal(out);
    return out;
}

std::string_view JsonNode::type_name() const {
    switch (type_) {
        case Type::NUL: return "null";
        case Type::BOOL: return "bool";
        case Type::INTEGER: return "int";
        case Type::DECIMAL: return "float";
        case Type::STRING: return "str";
        case Type::ARRAY: return "list";
        case Type::OBJECT: return "dict";
    }
    return "null";
}

// Appends to one shared string while recursing, so {"a":[true,null]} comes out as {'a': [True,
// None]}.
void JsonNode::append_literal(std::string& out) const {
    switch (type_) {
        case Type::NUL: out += "None"; break;
        case Type::BOOL: out += boolean_ ? "True" : "False"; break;
        case Type::INTEGER: out += out_of_range_ ? std::string{string_} : std::to_string(integer_); break;
        case Type::DECIMAL: out += out_of_range_ ? std::string{string_} : float_text(decimal_); break;
        case Type::STRING:
            out += '\'';
            out += string_value();
            out += '\'';
            break;
        case Type::ARRAY: {
            out += '[';
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (i > 0) out += ", ";
                items_[i].append_literal(out);
            }
            out += ']';
            break;
        }
        case Type::OBJECT: {
            out += '{';
            for (std::size_t i = 0; i < members_.size(); ++i) {
                if (i > 0) out += ", ";
                out += '\'';
                out += members_[i].key;
                out += "': ";
                members_[i].value.append_literal(out);
            }
            out += '}';
            break;
        }
    }
}

}  // namespace torvix
