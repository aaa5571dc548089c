#pragma once

#include <sys/stat.h>

#include "common/system/native_file.hpp"

namespace torvix {

// The portable status of what stat() or fstat() returned.
FileStatus file_status_of(const struct stat& status);

}  // namespace torvix
