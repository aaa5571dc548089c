#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/util/torvix_error.hpp"

namespace torvix {

class TempDirectoryError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// A file being written into an update's temporary directory piece by piece. It takes its name
// only on `commit`; dropped before that, it leaves nothing behind under its name.
class IStagedFile {
public:
    virtual ~IStagedFile() = default;
    // Throws TempDirectoryError.
    virtual void write(std::string_view data) = 0;
    // Throws TempDirectoryError; nothing can be written after.
    virtual void commit(bool is_executable = false) = 0;
};

// An update's private directory. Every file the updater puts there carries FILE_PREFIX, so
// that destroying it never removes anything the updater did not write.
class ITempDirectory {
public:
    virtual ~ITempDirectory() = default;

    [[nodiscard]] virtual const std::filesystem::path& path() const = 0;
    // The directory joined with the prefixed name.
    [[nodiscard]] virtual std::filesystem::path path_of(std::string_view filename) const = 0;
    // Writes the file as path_of names it; throws TempDirectoryError.
    virtual void store_file(std::string_view filename, std::string_view content, bool is_executable = false) = 0;
    // Starts a file that will be stored as path_of names it, for content too large to hold whole;
    // throws TempDirectoryError, as store_file does.
    [[nodiscard]] virtual std::unique_ptr<IStagedFile> begin_file(std::string_view filename) = 0;
    // Deletes the prefixed files, then the directory. Every entry is checked before anything is
    // deleted: one without the prefix, or one that is not a file or link, is refused (throwing
    // TempDirectoryError) and the directory is left as it was.
    virtual void destroy() = 0;
};

class TempDirectory final : public ITempDirectory {
public:
    static constexpr std::string_view FILE_PREFIX = "tvxu-";

    explicit TempDirectory(std::filesystem::path path) : path_(std::move(path)) {}

    [[nodiscard]] const std::filesystem::path& path() const override { return path_; }
    [[nodiscard]] std::filesystem::path path_of(std::string_view filename) const override;
    void store_file(std::string_view filename, std::string_view content, bool is_executable = false) override;
    [[nodiscard]] std::unique_ptr<IStagedFile> begin_file(std::string_view filename) override;
    void destroy() override;

private:
    std::filesystem::path path_;
};

class ITempDirectoryCreator {
public:
    virtual ~ITempDirectoryCreator() = default;
    // Throws TempDirectoryError.
    [[nodiscard]] virtual std::unique_ptr<ITempDirectory> create() const = 0;
};

// Makes "update-temp-" directories with a unique random suffix, open to the current user only.
class TempDirectoryCreator final : public ITempDirectoryCreator {
public:
    static constexpr std::string_view DIRECTORY_PREFIX = "update-temp-";

    // The directories go in `parent_directory`; the empty path is the working directory.
    explicit TempDirectoryCreator(std::filesystem::path parent_directory = {})
        : parent_directory_(std::move(parent_directory)) {}

    [[nodiscard]] std::unique_ptr<ITempDirectory> create() const override;

private:
    std::filesystem::path parent_directory_;
};

// Why `directory` may not be purged as an update's temporary directory, or nullopt when it may:
// it must be a real directory (not a link) named with DIRECTORY_PREFIX directly inside
// `application_directory`. A purge request comes from the command line, so it is checked
// before anything in it is touched.
[[nodiscard]] std::optional<std::string> why_not_update_temp_directory(
    const std::filesystem::path& directory, const std::filesystem::path& application_directory);

}  // namespace torvix
