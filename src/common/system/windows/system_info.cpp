/*
 * Gathers the machine's memory, processor, architecture and system version from Windows calls. The
 * sources may fail one by one: the fields they would fill then keep their defaults, or a plainer
 * value takes their place, and no error is reported. read_processor_info draws on the helpers for
 * the core count and the name, and falls back on machine_architecture when the name is empty.
 */
#include "common/system/system_info.hpp"


#include <bit>
#include <thread>
#include <vector>

#include "common/system/windows/windows_api.hpp"

namespace torvix {

namespace {

unsigned physical_core_count() {
    // The first call only tells the size needed, the second fills the buffer; a failure of either
    // gives 0, which read_processor_info takes as unknown.
    DWORD size = 0;
    ::GetLogicalProcessorInformationEx(RelationProcessorCore, nullptr, &size);
    if (size == 0) return 0;
    std::vector<char> buffer(size);
    auto* first = reinterpret_cast<SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data());
    if (!::GetLogicalProcessorInformationEx(RelationProcessorCore, first, &size)) return 0;
    unsigned cores = 0;
    // Entries differ in length, so the Size of one leads to the next; a zero Size would loop
    // forever. There is one entry per core, so 8 cores with 16 threads count as 8.
    for (DWORD offset = 0; offset < size;) {
        const auto* entry = reinterpret_cast<const SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX*>(buffer.data() + offset);
        if (entry->Size == 0) break;
        if (entry->Relationship == RelationProcessorCore) ++cores;
        offset += entry->Size;
    }
    return cores;
}

std::string processor_name() {
    wchar_t name[256] = {};
    // RegGetValueW takes the size in bytes, 512 here, not in characters.
    DWORD size = sizeof(name);
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                       L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size) != ERROR_SUCCESS) {
        return {};
    }
    std::string text = windows::utf8_of_wide(name);
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    // Padding is cut off: with two spaces, AB and one more space, first is 2 and last is 3, so two
    // characters stay.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

}  // namespace

MemoryInfo read_memory_info() {
    MemoryInfo info;
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (::GlobalMemoryStatusEx(&status)) {
        info.total_bytes = status.ullTotalPhys;
        info.available_bytes = status.ullAvailPhys;
    }
    PROCESS_MEMORY_COUNTERS counters{};
    if (::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters))) {
        info.process_resident_bytes = counters.WorkingSetSize;
    }
    return info;
}

ProcessorInfo read_processor_info() {
    ProcessorInfo info;
    info.name = processor_name();
    if (const unsigned cores = physical_core_count(); cores > 0) info.physical_cores = cores;
    // Counts over all processor groups, as a single group holds at most 64.
    if (const DWORD count = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS); count > 0) {
        info.logical_processors = static_cast<unsigned>(count);
    } else if (const unsigned threads = std::thread::hardware_concurrency(); threads > 0) {
        info.logical_processors = threads;
    }
    if (info.name.empty()) info.name = machine_architecture();
    return info;
}

// Windows' own names for its architectures.
std::string machine_architecture() {
    // GetNativeSystemInfo tells the machine's architecture even to a 32-bit process on 64-bit
    // Windows, where GetSystemInfo would answer x86.
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64: return "AMD64";
        case PROCESSOR_ARCHITECTURE_ARM64: return "ARM64";
        case PROCESSOR_ARCHITECTURE_INTEL: return "x86";
        case PROCESSOR_ARCHITECTURE_ARM: return "ARM";
        default: return "unknown";
    }
}

std::string operating_system_description() {
    // GetVersionEx answers what the program's manifest claims; ntdll tells the truth.
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return "Windows";
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    const auto get_version = reinterpret_cast<GetVersion>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    std::string description = "Windows";
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof(version);
    if (get_version != nullptr && get_version(&version) == 0) {
        description += " " + std::to_string(version.dwMajorVersion) + "." + std::to_string(version.dwMinorVersion) +
                       "." + std::to_string(version.dwBuildNumber);
    }
    using WineVersion = const char*(CDECL*)();
    const auto wine_version =
        reinterpret_cast<WineVersion>(reinterpret_cast<void*>(::GetProcAddress(ntdll, "wine_get_version")));
    // Only Wine's ntdll exports this function, so on Windows itself nothing is added.
    if (wine_version != nullptr) description += std::string(" (Wine ") + wine_version() + ")";
    return description;
}

}  // namespace torvix
