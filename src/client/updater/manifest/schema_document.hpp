#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "client/updater/manifest/static_group.hpp"
#include "client/updater/manifest/value_item.hpp"

namespace torvix {

// The root of an update document: checks the format member, then loads its members.
class SchemaDocument : public StaticGroup {
public:
    SchemaDocument(std::string name_of_schema, std::int64_t expected_format);

    [[nodiscard]] const std::string& name_of_schema() const { return name_of_schema_; }
    [[nodiscard]] std::int64_t format() const { return format_.value(); }
    void load(const OrderedJson& value) override;

    // The document as the program writes its JSON files (indent 4, sorted members).
    [[nodiscard]] std::string to_file_text() const;
    // Throws std::system_error when the file cannot be written.
    void save_to_file(const std::filesystem::path& path) const;

private:
    std::string name_of_schema_;
    std::int64_t expected_format_;
    IntegerItem format_;
};

}  // namespace torvix
