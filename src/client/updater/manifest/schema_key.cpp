/*
 * Supplies integer parsing and the root key; DynamicGroup::load catches the KeyParseError thrown
 * here and rethrows it as a SchemaLoadError with the key's path.
 */
#include "client/updater/manifest/schema_key.hpp"

#include "common/types/number_parsing.hpp"
#include "common/util/quote.hpp"

namespace torvix {

std::int64_t IntegerKeyTraits::parse(std::string_view text) {
    const auto value = try_parse_id_text(text);
    if (!value) throw KeyParseError(in_quotes(text) + " is not an integer");
    return *value;
}

std::shared_ptr<const TextKey> root_key() {
    return std::make_shared<const TextKey>(std::string());
}

}  // namespace torvix
