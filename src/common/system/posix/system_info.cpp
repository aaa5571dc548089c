/*
 * Gathers memory, processor and system facts by reading whole text files from /proc and /etc,
 * handing each text to the parsers declared in the same header, and filling gaps from sysconf,
 * uname and the thread library. A source that cannot be read gives empty text, so its facts stay
 * absent or take a fallback.
 */
#include "common/system/system_info.hpp"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace torvix {
namespace {

std::string read_text_file(const char* path) {
    std::ifstream stream(path);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

}  // namespace

MemoryInfo read_memory_info() {
    MemoryInfo info = parse_meminfo(read_text_file("/proc/meminfo"));
    // The second field of statm is the resident set in pages.
    std::istringstream statm(read_text_file("/proc/self/statm"));
    std::uint64_t size_pages = 0;
    std::uint64_t resident_pages = 0;
    const long page_size = sysconf(_SC_PAGESIZE);
    // Both fields must parse and the page size must be known, as sysconf gives -1 on failure; 2560
    // resident pages of 4096 bytes make 10485760.
    if (statm >> size_pages >> resident_pages && page_size > 0) {
        info.process_resident_bytes = resident_pages * static_cast<std::uint64_t>(page_size);
    }
    return info;
}

ProcessorInfo read_processor_info() {
    ProcessorInfo info = parse_cpuinfo(read_text_file("/proc/cpuinfo"));
    if (!info.logical_processors) {
        // Zero means that the library cannot tell, so the count then stays absent.
        if (const unsigned count = std::thread::hardware_concurrency(); count > 0) info.logical_processors = count;
    }
    if (info.name.empty()) info.name = machine_architecture();
    return info;
}

std::string machine_architecture() {
    utsname names{};
    if (uname(&names) != 0) return "unknown";
    return names.machine;
}

std::string operating_system_description() {
    std::string description = parse_os_release_name(read_text_file("/etc/os-release"));
    utsname names{};
    if (uname(&names) == 0) {
        if (description.empty()) description = names.sysname;
        description += std::string(", kernel ") + names.release;
    }
    return description.empty() ? "unknown" : description;
}

}  // namespace torvix
