#pragma once

#include <string>
#include <string_view>

#include "client/updater/manifest/schema_errors.hpp"
#include "client/updater/manifest/schema_item.hpp"
#include "common/util/json_text.hpp"

namespace torvix::manifest_test {

inline OrderedJson parse_json(std::string_view text) {
    std::string error;
    auto value = try_parse_json(text, &error);
    if (!value) throw std::invalid_argument("bad test JSON: " + error);
    return *std::move(value);
}

// The load's error message, or the empty text when the document loaded.
inline std::string load_error(IItem& root, std::string_view json_text) {
    try {
        root.load(parse_json(json_text));
    } catch (const SchemaLoadError& error) {
        return error.what();
    }
    return {};
}

// The JSON text with one member of the root object replaced (or removed when `value` is empty).
inline std::string with_member(std::string_view json_text, const std::string& member, std::string_view value) {
    OrderedJson document = parse_json(json_text);
    if (value.empty()) {
        document.erase(member);
    } else {
        document[member] = parse_json(value);
    }
    return document.dump();
}

}  // namespace torvix::manifest_test
