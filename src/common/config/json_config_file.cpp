#include "common/config/json_config_file.hpp"

#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#include "common/system/file_lock.hpp"
#include "common/system/file_system.hpp"
#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

std::string reason_of(const std::exception& failure) {
    if (const auto* system_error = dynamic_cast<const std::system_error*>(&failure)) {
        return system_error->code().message();
    }
    return failure.what();
}

// The offset of the first byte that is not part of valid UTF-8, if any.
std::optional<std::size_t> try_find_invalid_utf8(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        if (decode_utf8(text, position) == REPLACEMENT_CHARACTER && text.substr(start, 3) != "\xEF\xBF\xBD") {
            return start;
        }
    }
    return std::nullopt;
}

// Reads the whole file; never throws, unlike a stream read of a directory.
std::optional<std::string> try_read_config_text(const std::filesystem::path& path, std::string& reason) {
    std::error_code status_error;
    if (std::filesystem::is_directory(path, status_error)) {
        reason = std::error_code(EISDIR, std::generic_category()).message();
        return std::nullopt;
    }
    try {
        return try_read_file(path, &reason);
    } catch (const std::exception& failure) {
        reason = failure.what();
        return std::nullopt;
    }
}

}  // namespace

JsonConfigFile::JsonConfigFile(std::filesystem::path file_path, const IConfigGroup& schema, ConfigMigration migration)
    : file_path_(std::move(file_path)),
      schema_(schema),
      migration_(std::move(migration)),
      document_(schema.default_value()) {}

std::filesystem::path JsonConfigFile::backup_path() const {
    std::filesystem::path backup = file_path_;
    backup += ".old";
    return backup;
}

std::filesystem::path JsonConfigFile::lock_path() const {
    std::filesystem::path lock = file_path_;
    lock += ".lock";
    return lock;
}

std::optional<FileLock> JsonConfigFile::lock(IPrinter& warning_printer) const {
    std::string reason;
    std::optional<FileLock> taken = FileLock::try_acquire(lock_path(), LOCK_TIMEOUT, reason);
    // A folder the user cannot write to holds no lock file, but then no save of this user's
    // can go wrong in it either; only a lock that stays taken is worth a line.
    std::error_code status_error;
    if (!taken && std::filesystem::exists(lock_path(), status_error)) {
        warning_printer.writeln("Config file lock " + in_quotes(lock_path().string()) + " not taken: " + reason);
    }
    return taken;
}

void JsonConfigFile::load(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) {
    // Another instance may be loading, migrating and saving the same file: one at a time, so
    // that the backup always holds the file as it was before the migration.
    const std::optional<FileLock> held = lock(warning_printer);
    std::string reason;
    std::optional<std::string> text = try_read_config_text(file_path_, reason);
    if (!text) {
        std::error_code status_error;
        const auto status = std::filesystem::status(file_path_, status_error);
        if (status.type() == std::filesystem::file_type::not_found) {
            document_ = schema_.default_value();
            save_locked(normal_printer, warning_printer, error_printer);
            return;
        }
    }
    std::optional<OrderedJson> parsed;
    if (text) {
        // Checked first so that the reason names the bad byte instead of echoing it.
        if (const auto invalid = try_find_invalid_utf8(*text)) {
            reason = "invalid UTF-8 at byte " + std::to_string(*invalid);
        } else {
            parsed = try_parse_json(*text, &reason);
        }
    }
    if (!parsed) {
        load_was_successful_ = false;
        error_printer.writeln("Unable to load config from " + in_quotes(file_path_.string()) + ": " + reason);
        warning_printer.writeln("Config entries changed at runtime will not be saved to prevent corruption");
        normal_printer.writeln("Using default config");
        document_ = schema_.default_value();
        return;
    }
    normal_printer.writeln("Loaded config from " + in_quotes(file_path_.string()));
    document_ = std::move(*parsed);

    bool needs_save = false;
    if (migration_) {
        switch (migration_(document_, normal_printer, error_printer)) {
            case ConfigMigrationResult::SUCCESSFUL:
                needs_save = true;
                break;
            case ConfigMigrationResult::FAILED:
                load_was_successful_ = false;
                break;
            case ConfigMigrationResult::NOT_NEEDED:
                break;
        }
    }
    schema_.validate_existing(document_, error_printer);
    schema_.report_redundancy(document_, warning_printer);
    if (schema_.try_add_missing(document_, normal_printer)) needs_save = true;
    if (needs_save) save_locked(normal_printer, warning_printer, error_printer);
}

void JsonConfigFile::save(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) {
    const std::optional<FileLock> held = lock(warning_printer);
    save_locked(normal_printer, warning_printer, error_printer);
}

void JsonConfigFile::save_locked(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) {
    if (!load_was_successful_) {
        warning_printer.writeln("Config not saved due to initial loading error");
        return;
    }
    // A file the user made read-only is not to be replaced, though its folder would allow it.
    if (const std::optional<std::string> refusal = try_find_write_refusal(file_path_)) {
        error_printer.writeln("Unable to write config to file " + in_quotes(file_path_.string()) + ": " + *refusal);
        return;
    }
    const std::filesystem::path backup = backup_path();
    try {
        std::error_code status_error;
        const auto status = std::filesystem::status(file_path_, status_error);
        if (status.type() != std::filesystem::file_type::not_found) {
            std::string reason;
            const std::optional<std::string> previous = try_read_config_text(file_path_, reason);
            if (!previous) throw std::runtime_error(reason);
            // The backup holds the same settings, so it is no more readable than the file.
            write_file_atomically(backup, *previous, LinkHandling::WRITE_THROUGH_LINK, status.permissions());
        }
    } catch (const std::exception& failure) {
        error_printer.writeln("Unable to backup config to file " + in_quotes(backup.string()) + ": " +
                              reason_of(failure));
        warning_printer.writeln("Config not saved due to backup error");
        return;
    }
    try {
        // A value that cannot be encoded (invalid UTF-8) fails here, before anything is written.
        write_file_atomically(file_path_, to_indented_sorted_json(document_), LinkHandling::WRITE_THROUGH_LINK);
    } catch (const std::exception& failure) {
        error_printer.writeln("Unable to write config to file " + in_quotes(file_path_.string()) + ": " +
                              reason_of(failure));
        return;
    }
    normal_printer.writeln("Saved config file " + in_quotes(file_path_.string()));
}

bool JsonConfigFile::try_purge(IPrinter& normal_printer) {
    return schema_.try_remove_redundancy(document_, normal_printer);
}

}  // namespace torvix
