#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "client/updater/manifest/schema_item.hpp"

namespace torvix {

// How a value item reads its JSON value and writes it back. Each codec has
//   using ValueType = ...;
//   ValueType initial() const;
//   ValueType load(const OrderedJson& value, const IItem& item) const;   // throws SchemaLoadError
//   OrderedJson save(const ValueType& value) const;

// The text of a value that must be non-empty JSON text.
const std::string& require_text(const OrderedJson& value, const IItem& item);

struct TextCodec {
    using ValueType = std::string;
    [[nodiscard]] std::string initial() const { return {}; }
    [[nodiscard]] std::string load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(const std::string& value) const { return value; }
};

struct IntegerCodec {
    using ValueType = std::int64_t;
    [[nodiscard]] std::int64_t initial() const { return 0; }
    [[nodiscard]] std::int64_t load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(std::int64_t value) const { return value; }
};

struct DateCodec {
    using ValueType = std::chrono::year_month_day;
    [[nodiscard]] std::chrono::year_month_day initial() const;
    [[nodiscard]] std::chrono::year_month_day load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(const std::chrono::year_month_day& value) const;
};

struct BooleanCodec {
    using ValueType = bool;
    [[nodiscard]] bool initial() const { return false; }
    [[nodiscard]] bool load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(bool value) const { return value; }
};

// Which file names a path item accepts.
enum class PathRule {
    ANY,
    // Relative and inside the application directory: every file name of the update documents.
    INSIDE_APPLICATION_DIRECTORY,
};

struct PathCodec {
    using ValueType = std::filesystem::path;
    PathRule rule = PathRule::ANY;
    [[nodiscard]] std::filesystem::path initial() const { return {}; }
    [[nodiscard]] std::filesystem::path load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(const std::filesystem::path& value) const;
};

// Throws SchemaLoadError unless the text names a file inside the application directory and is
// a name that shows as it is (see `check_displayable_name`).
void check_relative_path_inside(std::string_view text, std::string_view item_path);

// Throws SchemaLoadError when the name holds a control character or a bidirectional override or
// isolate: names are shown in lists and logs, where a line break fakes a log line and an
// override shows "gpj.exe" as "exe.jpg".
void check_displayable_name(std::string_view text, std::string_view item_path);

}  // namespace torvix
