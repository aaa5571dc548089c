#pragma once

#include "client/output/formatter.hpp"

namespace torvix {

// The formatters by name, in the order their names were first registered.
class FormatterFactory final : public IFormatterFactory {
public:
    // A creator under a name already present replaces the earlier one in its place.
    void register_formatter(FormatterCreatorPtr formatter_creator);

    [[nodiscard]] std::vector<std::string> get_list_of_formatter_names() const override;
    [[nodiscard]] const InsertionOrderedMap<std::string, FormatterCreatorPtr>& map_of_name_to_formatter_creator()
        const override {
        return map_of_name_to_formatter_creator_;
    }

private:
    InsertionOrderedMap<std::string, FormatterCreatorPtr> map_of_name_to_formatter_creator_;
};

}  // namespace torvix
