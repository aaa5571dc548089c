#pragma once

#include <filesystem>

namespace torvix {

struct FileStat {
    std::filesystem::path filepath;
    bool does_exist = false;
    // True only for an existing regular file.
    bool is_file = false;
};

// Looks at what a path names on disk.
class IFileTester {
public:
    virtual ~IFileTester() = default;
    [[nodiscard]] virtual FileStat stat_file(const std::filesystem::path& path) const = 0;
};

class LocalFileTester final : public IFileTester {
public:
    [[nodiscard]] FileStat stat_file(const std::filesystem::path& path) const override;
};

}  // namespace torvix
