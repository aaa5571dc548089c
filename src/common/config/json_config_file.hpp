#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "common/config/config.hpp"
#include "common/config/config_item.hpp"
#include "common/config/config_migration_result.hpp"
#include "common/system/file_lock.hpp"

namespace torvix {

// The settings document kept in a JSON file. A load that fails leaves the defaults in place and
// refuses every later save, so that a file that could not be read is never overwritten.
class JsonConfigFile : public IPersistentConfig {
public:
    JsonConfigFile(std::filesystem::path file_path, const IConfigGroup& schema, ConfigMigration migration = {});

    void load(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) override;
    void save(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) override;
    bool try_purge(IPrinter& normal_printer) override;

    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

    [[nodiscard]] const std::filesystem::path& file_path() const { return file_path_; }
    [[nodiscard]] std::filesystem::path backup_path() const;
    // Held by a load (with the save it may make) and by a save: "{file}.lock".
    [[nodiscard]] std::filesystem::path lock_path() const;
    [[nodiscard]] bool load_was_successful() const { return load_was_successful_; }

    // How long a load or save waits for another process's lock before it goes on without it.
    static constexpr std::chrono::seconds LOCK_TIMEOUT{10};

private:
    // The lock, or nothing (with a warning when another process keeps it).
    [[nodiscard]] std::optional<FileLock> lock(IPrinter& warning_printer) const;
    void save_locked(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer);

    std::filesystem::path file_path_;
    const IConfigGroup& schema_;
    ConfigMigration migration_;
    OrderedJson document_;
    bool load_was_successful_ = true;
};

}  // namespace torvix
