#pragma once

#include <filesystem>

#include "common/util/insertion_ordered_map.hpp"
#include "common/variables/user_variables.hpp"

namespace torvix {

// The user variables, kept in a JSON file of name-to-value members. A failed load refuses
// every later save, so that a damaged file is never overwritten by the partial store.
class FileUserVariables : public IPersistentUserVariables {
public:
    explicit FileUserVariables(std::filesystem::path path) : path_(std::move(path)) {}

    [[nodiscard]] std::optional<std::string> try_retrieve(std::string_view name) const override;
    [[nodiscard]] std::vector<std::string> get_list_of_names() const override;
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> get_list_of_variables() const override;

    void set(const std::string& name, const std::string& value) override;
    bool try_delete(std::string_view name) override;
    void delete_all() override;

    void load(IPrinter& normal, IPrinter& warning, IPrinter& error) override;
    void save(IPrinter& normal, IPrinter& warning, IPrinter& error) override;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] bool load_was_successful() const { return load_was_successful_; }

private:
    std::filesystem::path path_;
    InsertionOrderedMap<std::string, std::string> map_of_name_to_value_;
    bool load_was_successful_ = true;
};

}  // namespace torvix
