/*
 * Saves a set of files into a zip archive through libzip, so that they can be restored later.
 * Entries are only registered at first; their contents are read and compressed when the archive is
 * closed. Files that do not exist are skipped, and if none is left an empty archive is written by
 * hand. Failures reported by libzip are thrown as BackupArchiveError, and the owning pointer then
 * discards the unfinished archive.
 */
#include "client/updater/backup_archive.hpp"

#include <zip.h>

#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "common/util/file_io.hpp"
#include "common/util/quote.hpp"
#include "common/util/utf8_path.hpp"

namespace torvix {
namespace {

// The end record of a zip archive without entries; the archiver writes no file at all for
// an archive that holds nothing.
constexpr std::string_view EMPTY_ZIP_ARCHIVE{"PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22};
// The strongest deflate setting, trading time for a smaller archive.
constexpr zip_uint32_t COMPRESSION_LEVEL = 9;

// Discards an archive that was not closed, so that nothing leaks when writing fails.
struct ArchiveDiscarder {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePointer = std::unique_ptr<zip_t, ArchiveDiscarder>;

// A failed zip_open leaves no archive to ask for a message, only a code. The text is copied into
// the string before zip_error_fini, because the error object owns it.
std::string open_error_text(int error_code) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

}  // namespace

void write_backup_archive(const std::filesystem::path& archive_path, const std::filesystem::path& root_directory,
                          const std::vector<std::filesystem::path>& list_of_files, IPrinter& printer) {
    int open_error = 0;
    // Truncating means that an archive already at this path is replaced, not extended.
    ArchivePointer archive(zip_open(utf8_of(archive_path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &open_error));
    if (!archive) throw BackupArchiveError(open_error_text(open_error));
    int entry_count = 0;
    for (const auto& filename : list_of_files) {
        // The root is used only to find the file. With root "/app", "data/a.txt" is read from
        // "/app/data/a.txt" but stored as "data/a.txt".
        const std::filesystem::path path = root_directory.empty() ? filename : root_directory / filename;
        std::error_code status_error;
        if (!std::filesystem::exists(path, status_error)) {
            printer.writeln("  Skipping " + in_quotes(path.string()));
            continue;
        }
        printer.writeln("  Saving " + in_quotes(path.string()));
        zip_source_t* source = zip_source_file(archive.get(), utf8_of(path).c_str(), 0, -1);
        if (source == nullptr) throw BackupArchiveError(zip_strerror(archive.get()));
        // A successful add hands the source to the archive, so it is freed here only on failure. A
        // name listed twice replaces its earlier entry instead of failing.
        const zip_int64_t index = zip_file_add(archive.get(), filename.generic_string().c_str(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            throw BackupArchiveError(zip_strerror(archive.get()));
        }
        if (zip_set_file_compression(archive.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     COMPRESSION_LEVEL) != 0) {
            throw BackupArchiveError(zip_strerror(archive.get()));
        }
        ++entry_count;
    }
    if (entry_count == 0) {
        // Lets go of the libzip handle before the same path is written directly.
        archive.reset();
        try {
            write_file_atomically(archive_path, EMPTY_ZIP_ARCHIVE);
        } catch (const std::system_error& error) {
            throw BackupArchiveError(error.code().message());
        }
        return;
    }
    // The files are read and compressed while the archive is closed.
    if (zip_close(archive.get()) != 0) throw BackupArchiveError(zip_strerror(archive.get()));
    // A successful zip_close has already freed the archive, so the pointer must give it up or the
    // deleter would free it again. After a failed close the archive still exists and the deleter
    // discards it.
    static_cast<void>(archive.release());
}

}  // namespace torvix
