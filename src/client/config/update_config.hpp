/*
 * Reads the update settings through the shared schema; nothing is stored here, so a call looks its
 * value up again and falls back on the schema's default.
 */
#pragma once

#include <filesystem>
#include <string>

#include "client/config/config_schema.hpp"
#include "common/config/config.hpp"

namespace torvix {

class UpdateConfig {
public:
    explicit UpdateConfig(const IConfig& config) : config_(config) {}

    [[nodiscard]] std::filesystem::path backup_directory() const {
        return CONFIG_SCHEMA.update.backup_directory.fetch_value_or_default(config_);
    }
    [[nodiscard]] std::string update_directory_url() const {
        return CONFIG_SCHEMA.update.update_directory_url.fetch_value_or_default(config_);
    }

private:
    // Held by reference: the configuration must outlive this object.
    const IConfig& config_;
};

}  // namespace torvix
