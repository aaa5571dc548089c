#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/database/json_node.hpp"
#include "common/util/quote.hpp"

namespace torvix {

// Typed reads from one JSON object of the tease database. Every problem is raised with one message
// naming the key, as the error type the getter was made for.
class MetadataGetter {
public:
    using Raise = void (*)(const std::string& message);

    // A getter on `object` whose failures are raised as `Error`.
    template <typename Error>
    static MetadataGetter raising(const JsonNode& object) {
        return MetadataGetter(object, [](const std::string& message) { throw Error(message); });
    }

    // A getter on another object (a page) that raises the same error type.
    [[nodiscard]] MetadataGetter sub_metadata(const JsonNode& object) const { return MetadataGetter(object, raise_); }

    [[nodiscard]] std::string get_str(std::string_view key) const;
    [[nodiscard]] std::string get_str_or_blank(std::string_view key) const;
    // As get_str, but appends the text to `out`; a text longer than `max_size` bytes fails.
    void append_str(std::string_view key, std::string& out, std::size_t max_size) const;
    [[nodiscard]] std::int64_t get_int(std::string_view key, std::optional<std::int64_t> min_value = std::nullopt,
                                       std::optional<std::int64_t> max_value = std::nullopt,
                                       std::optional<std::int64_t> default_value = std::nullopt) const;
    [[nodiscard]] double get_float(std::string_view key, std::optional<double> min_value = std::nullopt,
                                   std::optional<double> max_value = std::nullopt,
                                   std::optional<double> default_value = std::nullopt) const;
    [[nodiscard]] std::chrono::year_month_day get_date(std::string_view key) const;
    [[nodiscard]] bool get_bool_or_default(std::string_view key, bool default_value) const;

    // Reads the raw key with `read_raw` (one of the reads above, bound to this getter) and looks
    // it up in `table`, a sequence of (raw key, value) pairs.
    template <typename ReadRaw, typename Table>
    auto get_dict_value(std::string_view key, ReadRaw read_raw, const Table& table) const {
        const auto raw = read_raw(*this, key);
        for (const auto& [table_key, value] : table) {
            if (table_key == raw) return value;
        }
        fail(std::string{"Key "} + in_quotes(key) + " value " + in_quotes(text_of(raw)) + " is not recognised");
    }

    // The entries of a list of objects; empty when the key is absent.
    [[nodiscard]] std::vector<const JsonNode*> get_dict_list_or_empty(std::string_view key) const;

private:
    MetadataGetter(const JsonNode& object, Raise raise) : object_(object), raise_(raise) {}

    // The value of the key, or nullptr when it is missing or null.
    [[nodiscard]] const JsonNode* find(std::string_view key) const;
    [[noreturn]] void fail(const std::string& message) const;
    [[noreturn]] void fail_missing(std::string_view key) const;
    void check_range(std::string_view key, const std::string& value_text, bool below, bool above,
                     const std::optional<std::string>& min_text, const std::optional<std::string>& max_text) const;

    static std::string text_of(std::int64_t value) { return std::to_string(value); }
    static std::string text_of(const std::string& value) { return value; }

    const JsonNode& object_;
    Raise raise_;
};

}  // namespace torvix
