/*
 * Presents a path entry with an integer key through a small interface, so that callers can read
 * the key and read or replace the file name without knowing about groups and items. The number
 * comes from the key, the name from the entry's own value.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "client/updater/manifest/path_item.hpp"

namespace torvix {

// A user's configuration file: its integer config key identifies it across releases.
class IConfigFile {
public:
    virtual ~IConfigFile() = default;
    [[nodiscard]] virtual std::int64_t config_key() const = 0;
    [[nodiscard]] virtual std::filesystem::path filename() const = 0;
    virtual void set_filename(std::filesystem::path filename) = 0;
};

class ConfigFileItem final : public PathItem, public IConfigFile {
public:
    ConfigFileItem(IGroup* parent, std::shared_ptr<const ITypedKey<std::int64_t>> key);

    [[nodiscard]] std::int64_t config_key() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] std::filesystem::path filename() const override { return path(); }
    void set_filename(std::filesystem::path filename) override { set(std::move(filename)); }

private:
    // The same key object the base receives, kept under its integer type so that config_key() can
    // read the number.
    std::shared_ptr<const ITypedKey<std::int64_t>> typed_key_;
};

}  // namespace torvix
