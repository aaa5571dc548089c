/*
 * One key object serves both PathItem and typed_key_; the base copies the pointer before the
 * member moves it.
 */
#include "client/updater/manifest/launch_file_item.hpp"

namespace torvix {

LaunchFileItem::LaunchFileItem(IGroup* parent, std::shared_ptr<const ITypedKey<std::string>> key)
    : PathItem(parent, key, PathRule::INSIDE_APPLICATION_DIRECTORY), typed_key_(std::move(key)) {}

}  // namespace torvix
