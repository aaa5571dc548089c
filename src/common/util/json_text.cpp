#include "common/util/json_text.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace torvix {

namespace {

// Raised by the parser's callback to stop at once; turned into the error text right away.
struct NestingTooDeep {};

std::string nesting_message() {
    return "nesting deeper than " + std::to_string(MAX_JSON_NESTING_DEPTH) + " levels";
}

// The library's message without its "[json.exception...] " tag.
std::string library_reason(const nlohmann::json::exception& error) {
    const std::string_view text = error.what();
    const auto tag_end = text.starts_with('[') ? text.find("] ") : std::string_view::npos;
    return std::string{tag_end == std::string_view::npos ? text : text.substr(tag_end + 2)};
}

OrderedJson sorted_copy(const OrderedJson& value, int depth) {
    if ((value.is_object() || value.is_array()) && depth >= MAX_JSON_NESTING_DEPTH) {
        throw JsonEncodeError(nesting_message());
    }
    if (value.is_object()) {
        std::vector<const OrderedJson::object_t::value_type*> members;
        members.reserve(value.size());
        for (const auto& member : value.get_ref<const OrderedJson::object_t&>()) members.push_back(&member);
        // UTF-8 byte order is code-point order.
        std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        OrderedJson sorted = OrderedJson::object();
        for (const auto* member : members) sorted[member->first] = sorted_copy(member->second, depth + 1);
        return sorted;
    }
    if (value.is_array()) {
        OrderedJson sorted = OrderedJson::array();
        for (const auto& element : value) sorted.push_back(sorted_copy(element, depth + 1));
        return sorted;
    }
    return value;
}

}  // namespace

std::string to_indented_sorted_json(const OrderedJson& value) {
    try {
        return sorted_copy(value, 0).dump(4, ' ', false, OrderedJson::error_handler_t::strict);
    } catch (const nlohmann::json::type_error& error) {
        // The only type error of writing: a string (or member name) that is not UTF-8.
        throw JsonEncodeError("text is not valid UTF-8: " + library_reason(error));
    }
}

std::optional<OrderedJson> try_parse_json(std::string_view text, std::string* error) {
    // The parser itself keeps its nesting on the heap, but every later walk of the value
    // recurses; the depth given is that of the container being opened.
    const OrderedJson::parser_callback_t limit_depth = [](int depth, OrderedJson::parse_event_t event,
                                                          OrderedJson&) {
        if ((event == OrderedJson::parse_event_t::object_start || event == OrderedJson::parse_event_t::array_start) &&
            depth >= MAX_JSON_NESTING_DEPTH) {
            throw NestingTooDeep{};
        }
        return true;
    };
    try {
        return OrderedJson::parse(text, limit_depth);
    } catch (const NestingTooDeep&) {
        if (error != nullptr) *error = nesting_message();
    } catch (const nlohmann::json::exception& failure) {
        // Syntax errors, and numbers beyond what a double or a 64-bit integer holds.
        if (error != nullptr) *error = failure.what();
    }
    return std::nullopt;
}

std::string_view json_kind_name(const OrderedJson& value) {
    switch (value.type()) {
        case OrderedJson::value_t::object: return "dict";
        case OrderedJson::value_t::array: return "list";
        case OrderedJson::value_t::string: return "str";
        case OrderedJson::value_t::boolean: return "bool";
        case OrderedJson::value_t::number_integer:
        case OrderedJson::value_t::number_unsigned: return "int";
        case OrderedJson::value_t::number_float: return "float";
        case OrderedJson::value_t::null: return "null";
        default: return "unknown";
    }
}

}  // namespace torvix
