/*
 * Checks the root from the outside in (kind of value, presence, type, number) and throws at the
 * first mismatch, so the message names the earliest problem. SchemaDocument::load runs it before
 * the members load.
 */
#include "client/updater/manifest/format_field.hpp"

#include <string>

#include "client/updater/manifest/schema_errors.hpp"
#include "common/util/quote.hpp"

namespace torvix {

void validate_format_field(const OrderedJson& root, std::int64_t expected_format, std::string_view name_of_schema) {
    const std::string name(name_of_schema);
    if (!root.is_object()) {
        throw SchemaLoadError("Schema of " + name + " has invalid root type of " + in_quotes(json_kind_name(root)));
    }
    const auto member = root.find("format");
    if (member == root.end() || member->is_null()) throw SchemaLoadError("Format field of " + name + " is missing");
    const OrderedJson expected(expected_format);
    // The type is tested first because the JSON library compares numbers by value: 1.0 would equal
    // an expected 1 and pass the next test.
    if (!member->is_number_integer()) {
        throw SchemaLoadError("Format field of " + name + " is of type " + in_quotes(json_kind_name(*member)) +
                              "; expected to be " + in_quotes(json_kind_name(expected)));
    }
    if (*member != expected) {
        throw SchemaLoadError("Unsupported " + name + " format of " + in_quotes(member->dump()) + "; expected to be " +
                              in_quotes(expected.dump()));
    }
}

}  // namespace torvix
