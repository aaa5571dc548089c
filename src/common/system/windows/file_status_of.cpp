#include "common/system/windows/file_status_of.hpp"

namespace torvix::windows {

std::optional<FileStatus> file_status_of(HANDLE handle, std::error_code& error) {
    FileStatus status;
    // Consoles, pipes and devices such as NUL are no files.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        status.mode = 0644;
        return status;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) {
        error = last_error();
        return std::nullopt;
    }
    const bool is_directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        status.kind = FileKind::SYMLINK;
    } else {
        status.kind = is_directory ? FileKind::DIRECTORY : FileKind::REGULAR;
    }
    status.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    status.modification_time_ns = unix_nanoseconds_of(info.ftLastWriteTime);
    const bool is_read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    // Access lists, not modes, guard the user's files: only the owner's write bit tells something.
    status.mode = (is_directory ? 0755 : 0644) & (is_read_only ? 0555 : 0777);
    return status;
}

}  // namespace torvix::windows
