/*
 * Constructs the configuration file entry, tying its path to the application directory rule.
 */
#include "client/updater/manifest/config_file_item.hpp"

namespace torvix {

// The base is initialised first and gets a copy; only then is the key moved.
ConfigFileItem::ConfigFileItem(IGroup* parent, std::shared_ptr<const ITypedKey<std::int64_t>> key)
    : PathItem(parent, key, PathRule::INSIDE_APPLICATION_DIRECTORY), typed_key_(std::move(key)) {}

}  // namespace torvix
