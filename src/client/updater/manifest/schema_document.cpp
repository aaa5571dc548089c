/*
 * Makes a parentless group the root of a document, with the format check ahead of loading. Saving
 * builds the whole text before it calls write_file_atomically, so a failure while encoding leaves
 * the file untouched.
 */
#include "client/updater/manifest/schema_document.hpp"

#include <utility>

#include "client/updater/manifest/format_field.hpp"
#include "common/util/file_io.hpp"

namespace torvix {

SchemaDocument::SchemaDocument(std::string name_of_schema, std::int64_t expected_format)
    : StaticGroup(nullptr, root_key()),
      name_of_schema_(std::move(name_of_schema)),
      expected_format_(expected_format),
      format_(this, "format") {
    // Lets a document built in memory, without a load, save its format member.
    format_.set(expected_format);
}

void SchemaDocument::load(const OrderedJson& value) {
    validate_format_field(value, expected_format_, name_of_schema_);
    StaticGroup::load(value);
}

std::string SchemaDocument::to_file_text() const {
    return to_indented_sorted_json(save().value_or(OrderedJson()));
}

void SchemaDocument::save_to_file(const std::filesystem::path& path) const {
    write_file_atomically(path, to_file_text());
}

}  // namespace torvix
