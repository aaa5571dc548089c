/*
 * Creators are stored in a map keyed by the name they report themselves, and the list of names
 * follows the map's iteration order.
 */
#include "client/output/formatter_factory.hpp"

namespace torvix {

void FormatterFactory::register_formatter(FormatterCreatorPtr formatter_creator) {
    // Copied before the call, since moving formatter_creator would leave no pointer to ask for its
    // name.
    std::string name = formatter_creator->get_name();
    map_of_name_to_formatter_creator_.set(std::move(name), std::move(formatter_creator));
}

std::vector<std::string> FormatterFactory::get_list_of_formatter_names() const {
    std::vector<std::string> names;
    names.reserve(map_of_name_to_formatter_creator_.size());
    for (const auto& [name, creator] : map_of_name_to_formatter_creator_) names.push_back(name);
    return names;
}

}  // namespace torvix
