/*
 * Answers whether a path exists and is a regular file, without throwing.
 */
#include "client/updater/file_tester.hpp"

#include <system_error>

namespace torvix {

FileStat LocalFileTester::stat_file(const std::filesystem::path& path) const {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Links are followed, so a dangling one counts as missing, as does a path whose lookup fails.
    const bool does_exist = !error && std::filesystem::exists(status);
    return FileStat{
        .filepath = path, .does_exist = does_exist, .is_file = does_exist && std::filesystem::is_regular_file(status)};
}

}  // namespace torvix
