/*
 * Keeps an enum setting as text in a config and converts it both ways. Reads turn the stored text
 * into a member and fall back to the default when there is no text or it names no member, so
 * callers get a usable value either way. Writes are stricter than reads, and validation only
 * reports to the error printer, leaving the entry as it is.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/config/config_leaf.hpp"
#include "common/util/enum_names.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

// A leaf holding the lower-case name of a member of E; reading accepts any letter case,
// writing only the exact lower-case names.
template <DescribedEnum E>
class ConfigEnumLeaf : public ConfigLeaf, public IConfigEnumLeaf<E> {
public:
    ConfigEnumLeaf(IConfigGroup& parent, std::string key_name, E default_enum_value, bool is_protected = false)
        : ConfigLeaf(parent, std::move(key_name), is_protected), default_enum_value_(default_enum_value) {}

    [[nodiscard]] std::string default_text() const override { return to_lower(name_of(default_enum_value_)); }
    [[nodiscard]] std::vector<std::string> list_of_values() const override { return lowercase_names<E>(); }
    [[nodiscard]] E default_enum_value() const override { return default_enum_value_; }

    [[nodiscard]] E fetch_enum_value_or_default(const IConfig& config) const override {
        const std::string* text = try_fetch_text(config);
        if (text == nullptr) return default_enum_value_;
        // For members Fast and Slow with Slow as default, a stored "FAST" gives Fast and "quick"
        // gives Slow.
        return try_lookup_name<E>(*text, false).value_or(default_enum_value_);
    }

    // Goes through the enum value rather than returning the stored text, so "FAST" comes back as
    // "fast" and an unknown name as the default's name.
    [[nodiscard]] std::string fetch_value_or_default(const IConfig& config) const override {
        return to_lower(name_of(fetch_enum_value_or_default(config)));
    }

    bool try_set_value(IConfig& config, std::string_view value) const override {
        for (const std::string& allowed : list_of_values()) {
            // The result of the store is passed on, so false can also come from there and not only
            // from a name that is not allowed.
            if (allowed == value) return try_store_text(config, value);
        }
        return false;
    }

    void validate_existing(const OrderedJson& value, IPrinter& error_printer) const override {
        // Has to come first, because the reference taken below requires a value that holds a
        // string.
        if (!value.is_string()) {
            error_printer.writeln("Config entry " + in_quotes(full_path()) + " is not text");
            return;
        }
        const auto& text = value.get_ref<const std::string&>();
        if (try_lookup_name<E>(text, false).has_value()) return;
        std::string names = "[";
        for (const std::string& name : list_of_values()) {
            // The size is 1 while only the bracket is there, which keeps the comma away from the
            // first name.
            if (names.size() > 1) names += ", ";
            names += in_quotes(name);
        }
        names += ']';
        error_printer.writeln("Config entry " + in_quotes(full_path()) + " value " + in_quotes(text) +
                              " is not one of " + names);
    }

private:
    E default_enum_value_;
};

}  // namespace torvix
