#pragma once

#include <filesystem>
#include <string_view>

namespace torvix::fuzz {

// A fresh directory under the system's temporary directory for one input, removed with its
// contents afterwards, so that no input sees the files of another.
class FuzzScratchDirectory {
public:
    FuzzScratchDirectory();
    ~FuzzScratchDirectory();
    FuzzScratchDirectory(const FuzzScratchDirectory&) = delete;
    FuzzScratchDirectory& operator=(const FuzzScratchDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // Writes the bytes as the named file in the directory and returns its path.
    std::filesystem::path write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace torvix::fuzz
