#include "common/util/json_text.hpp"

#include <algorithm>
#include <vector>

namespace torvix {

namespace {

OrderedJson sorted_copy(const OrderedJson& value) {
    if (value.is_object()) {
        std::vector<const OrderedJson::object_t::value_type*> members;
        members.reserve(value.size());
        for (const auto& member : value.get_ref<const OrderedJson::object_t&>()) members.push_back(&member);
        // UTF-8 byte order is code-point order.
        std::sort(members.begin(), members.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        OrderedJson sorted = OrderedJson::object();
        for (const auto* member : members) sorted[member->first] = sorted_copy(member->second);
        return sorted;
    }
    if (value.is_array()) {
        OrderedJson sorted = OrderedJson::array();
        for (const auto& element : value) sorted.push_back(sorted_copy(element));
        return sorted;
    }
    return value;
}

}  // namespace

std::string to_indented_sorted_json(const OrderedJson& value) {
    return sorted_copy(value).dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

std::optional<OrderedJson> try_parse_json(std::string_view text, std::string* error) {
    try {
        return OrderedJson::parse(text);
    } catch (const OrderedJson::parse_error& parse_error) {
        if (error != nullptr) *error = parse_error.what();
        return std::nullopt;
    }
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
