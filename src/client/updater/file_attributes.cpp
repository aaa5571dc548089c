/*
 * Works out the wanted permission bits from the current ones and writes them in a single step.
 */
#include "client/updater/file_attributes.hpp"

#include <system_error>

namespace torvix {

std::vector<std::string> set_file_attributes(const std::filesystem::path& path, FileAttributeFlags flags) {
    using std::filesystem::perms;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // A missing file can come back as a status without an error, so it is made into one here.
    if (!error && !std::filesystem::exists(status)) error = std::make_error_code(std::errc::no_such_file_or_directory);
    if (error) throw std::filesystem::filesystem_error("set_file_attributes", path, error);
    const perms original = status.permissions();
    perms wanted = original;
    std::vector<std::string> list_of_changes;
    if (flags.is_executable) {
        wanted |= perms::owner_exec;
        list_of_changes.emplace_back("executable");
    }
    if (flags.is_readonly) {
        wanted &= ~perms::owner_write;
        list_of_changes.emplace_back("read-only");
    }
    // With both flags, 0644 becomes 0744 and then 0544; replace writes exactly these bits, so the
    // others keep their values.
    if (wanted != original) std::filesystem::permissions(path, wanted, std::filesystem::perm_options::replace);
    return list_of_changes;
}

}  // namespace torvix
