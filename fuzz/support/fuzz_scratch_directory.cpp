/*
 * Makes a uniquely named directory, fills it on request and removes it on destruction, ending the
 * run if it cannot be made or written.
 */
#include "support/fuzz_scratch_directory.hpp"

#include <stdlib.h>

#include <fstream>
#include <string>

#include "support/fuzz_check.hpp"

namespace torvix::fuzz {

FuzzScratchDirectory::FuzzScratchDirectory() {
    // mkdtemp replaces the six X in place, so it needs a writable string, not a literal.
    std::string name_template = (std::filesystem::temp_directory_path() / "torvix-fuzz-XXXXXX").string();
    if (mkdtemp(name_template.data()) == nullptr) fail("cannot make a scratch directory");
    path_ = name_template;
}

FuzzScratchDirectory::~FuzzScratchDirectory() {
    // Errors go here because a destructor must not throw.
    std::error_code ignored;
    // A loader may have left a read-only file; the owner may always remove its own entries.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path FuzzScratchDirectory::write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a late write error shows in the test below.
    out.close();
    if (!out) fail("cannot write a scratch file");
    return file;
}

}  // namespace torvix::fuzz
