/*
 * Pairs an operating system name, taken from the item's own key, with a file name held in the
 * PathItem cell. Calls through ILaunchFile act on the same cell that load fills and save reads.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "client/updater/manifest/path_item.hpp"

namespace torvix {

// The core file to start after an update on one operating system ("linux", "win32", "darwin").
class ILaunchFile {
public:
    virtual ~ILaunchFile() = default;
    [[nodiscard]] virtual const std::string& operating_system() const = 0;
    [[nodiscard]] virtual std::filesystem::path filename() const = 0;
    virtual void set_filename(std::filesystem::path filename) = 0;
};

class LaunchFileItem final : public PathItem, public ILaunchFile {
public:
    LaunchFileItem(IGroup* parent, std::shared_ptr<const ITypedKey<std::string>> key);

    [[nodiscard]] const std::string& operating_system() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] std::filesystem::path filename() const override { return path(); }
    void set_filename(std::filesystem::path filename) override { set(std::move(filename)); }

private:
    // Kept beside the base's key because that one is held as a plain IKey, which has no
    // get_key_value.
    std::shared_ptr<const ITypedKey<std::string>> typed_key_;
};

}  // namespace torvix
