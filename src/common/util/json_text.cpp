#include "common/util/json_text.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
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

// Builds the parsed value from the parser's events. The library's own builder finds a member's
// place by a linear search of its object, which made large objects (a manifest of 20,000 files)
// quadratic to read; here objects past a few members get a hash index of their names.
class OrderedJsonBuilder {
public:
    explicit OrderedJsonBuilder(OrderedJson& root) : root_(root) {}

    bool null() { return put(OrderedJson(nullptr)) != nullptr; }
    bool boolean(bool value) { return put(OrderedJson(value)) != nullptr; }
    bool number_integer(OrderedJson::number_integer_t value) { return put(OrderedJson(value)) != nullptr; }
    bool number_unsigned(OrderedJson::number_unsigned_t value) { return put(OrderedJson(value)) != nullptr; }
    bool number_float(OrderedJson::number_float_t value, const std::string&) {
        return put(OrderedJson(value)) != nullptr;
    }
    bool string(std::string& value) { return put(OrderedJson(std::move(value))) != nullptr; }
    bool binary(OrderedJson::binary_t& value) { return put(OrderedJson::binary(std::move(value))) != nullptr; }
    bool key(std::string& name) {
        key_ = std::move(name);
        return true;
    }
    bool start_object(std::size_t) { return open(OrderedJson::object()); }
    bool start_array(std::size_t) { return open(OrderedJson::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& error) {
        throw error;
    }

private:
    using Members = std::vector<OrderedJson::object_t::value_type>;
    // Objects up to this size are searched member by member.
    static constexpr std::size_t INDEXED_FROM = 16;

    struct Frame {
        OrderedJson* value;
        std::unordered_map<std::string, std::size_t> index_of_name;
    };

    bool open(OrderedJson container) {
        // The depth is that of the container being opened.
        if (stack_.size() >= static_cast<std::size_t>(MAX_JSON_NESTING_DEPTH)) throw NestingTooDeep{};
        stack_.push_back(Frame{put(std::move(container)), {}});
        return true;
    }

    bool close() {
        stack_.pop_back();
        return true;
    }

    // Places the value in the open container (or as the document) and returns where it went.
    OrderedJson* put(OrderedJson value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& frame = stack_.back();
        if (frame.value->is_array()) {
            frame.value->push_back(std::move(value));
            return &frame.value->back();
        }
        // A repeated member replaces the earlier one in its place.
        Members& members = frame.value->get_ref<OrderedJson::object_t&>();
        if (const std::optional<std::size_t> at = find_member(frame, members)) {
            members[*at].second = std::move(value);
            return &members[*at].second;
        }
        if (!frame.index_of_name.empty()) frame.index_of_name.emplace(key_, members.size());
        members.emplace_back(std::move(key_), std::move(value));
        return &members.back().second;
    }

    std::optional<std::size_t> find_member(Frame& frame, const Members& members) const {
        if (members.size() < INDEXED_FROM) {
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i].first == key_) return i;
            }
            return std::nullopt;
        }
        if (frame.index_of_name.empty()) {
            for (std::size_t i = 0; i < members.size(); ++i) frame.index_of_name.emplace(members[i].first, i);
        }
        const auto found = frame.index_of_name.find(key_);
        return found == frame.index_of_name.end() ? std::nullopt : std::optional<std::size_t>(found->second);
    }

    OrderedJson& root_;
    std::vector<Frame> stack_;
    std::string key_;
};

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
        // Appended as they are: the names are those of one object, so no search for a repeat
        // (which made large objects quadratic to write) is needed.
        auto& sorted_members = sorted.get_ref<OrderedJson::object_t&>();
        sorted_members.reserve(members.size());
        for (const auto* member : members) {
            static_cast<std::vector<OrderedJson::object_t::value_type>&>(sorted_members)
                .emplace_back(member->first, sorted_copy(member->second, depth + 1));
        }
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
    // recurses, so the builder refuses deeper nesting.
    try {
        OrderedJson value;
        OrderedJsonBuilder builder(value);
        OrderedJson::sax_parse(text, &builder);
        return value;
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
