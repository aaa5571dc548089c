#pragma once

#include <filesystem>
#include <vector>

#include "common/output/print/printer.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

// Carries the file system's or the archiver's error text alone.
class BackupArchiveError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// Writes a zip archive (deflate, level 9) of those files that exist, each under its name
// relative to the root directory, printing a line for every file saved or skipped. The
// archive is written even when it holds nothing. Throws BackupArchiveError.
void write_backup_archive(const std::filesystem::path& archive_path, const std::filesystem::path& root_directory,
                          const std::vector<std::filesystem::path>& list_of_files, IPrinter& printer);

}  // namespace torvix
