#pragma once

#include <string>
#include <string_view>

#include "common/config/config_migration_result.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

// The path operations of one migration step on a document whose top level is a map. Paths are
// key names joined by "/". A failing operation writes an error and clears the step's success flag.
class ConfigMigrationStep {
public:
    ConfigMigrationStep(OrderedJson& document, IPrinter& normal_printer, IPrinter& error_printer,
                        std::string_view heading);

    // The map at that path (the root for ""), or nullptr; a missing part is not a failure.
    OrderedJson* find_group(std::string_view path);
    void create_group(std::string_view path);
    void move_key(std::string_view source, std::string_view target);
    void set_key(std::string_view path, const OrderedJson& value);
    void update_key_if(std::string_view path, const OrderedJson& old_value, const OrderedJson& new_value);
    void delete_key(std::string_view path);

    [[nodiscard]] ConfigMigrationResult result() const {
        return is_successful_ ? ConfigMigrationResult::SUCCESSFUL : ConfigMigrationResult::FAILED;
    }

private:
    void fail(const std::string& message);

    OrderedJson& document_;
    IPrinter& normal_printer_;
    IPrinter& error_printer_;
    bool is_successful_ = true;
};

}  // namespace torvix
