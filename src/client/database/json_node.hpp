#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvix {

struct JsonMember;

// One decoded JSON value of a record object (a tease, an author, a page). Strings stay views of
// their escaped text in the document and are decoded only when read, so that a long page text is
// copied once, straight into its record. The document must outlive the node.
class JsonNode {
public:
    enum class Type { NUL, BOOL, INTEGER, DECIMAL, STRING, ARRAY, OBJECT };

    JsonNode() = default;
    static JsonNode boolean(bool value);
    static JsonNode integer(std::int64_t value);
    static JsonNode decimal(double value);
    // A valid JSON number beyond the range of the integers or decimals: an INTEGER or DECIMAL
    // node by its form, marked out of range, that keeps its text for messages. Its integer
    // value is the nearest 64-bit integer and its decimal value the nearest double (which may
    // be infinite).
    static JsonNode out_of_range_number(std::string_view text);
    // `escaped_body` is the text between the string's quotes, escapes not yet decoded.
    static JsonNode string(std::string_view escaped_body);
    static JsonNode array(std::vector<JsonNode> items);
    static JsonNode object(std::vector<JsonMember> members);

    [[nodiscard]] Type type() const { return type_; }
    [[nodiscard]] bool is_null() const { return type_ == Type::NUL; }
    [[nodiscard]] bool is_out_of_range() const { return out_of_range_; }
    [[nodiscard]] bool boolean_value() const { return boolean_; }
    [[nodiscard]] std::int64_t integer_value() const { return integer_; }
    // Integers read as decimals too.
    [[nodiscard]] double decimal_value() const;
    // The decoded string; throws JsonDecodeError on a bad escape.
    [[nodiscard]] std::string string_value() const;
    [[nodiscard]] std::string_view escaped_string() const { return string_; }
    [[nodiscard]] const std::vector<JsonNode>& items() const { return items_; }
    [[nodiscard]] const std::vector<JsonMember>& members() const { return members_; }

    // The value of the last member of that name (as a JSON reader keeping the last one would),
    // or nullptr when there is none.
    [[nodiscard]] const JsonNode* find(std::string_view key) const;

    // The value written as text for messages: strings as they are, numbers in decimal, true and
    // false as True and False, null as None, containers in a short literal form.
    [[nodiscard]] std::string text() const;

    // The name of the value's JSON type as messages give it: "dict", "list", "str", "int",
    // "float", "bool" or "null".
    [[nodiscard]] std::string_view type_name() const;

private:
    void append_literal(std::string& out) const;

    Type type_ = Type::NUL;
    bool boolean_ = false;
    bool out_of_range_ = false;
    std::int64_t integer_ = 0;
    double decimal_ = 0.0;
    // A string's escaped body, or an out-of-range number's text.
    std::string_view string_;
    std::vector<JsonNode> items_;
    std::vector<JsonMember> members_;
};

struct JsonMember {
    std::string key;
    JsonNode value;
};

}  // namespace torvix
