#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvix {

// Facts about the machine and this process, read from the system each time they are asked for.
// Any that cannot be read is absent.
struct MemoryInfo {
    std::optional<std::uint64_t> total_bytes;
    std::optional<std::uint64_t> available_bytes;
    std::optional<std::uint64_t> process_resident_bytes;
};

struct ProcessorInfo {
    std::string name;
    std::optional<unsigned> physical_cores;
    std::optional<unsigned> logical_processors;
};

[[nodiscard]] MemoryInfo read_memory_info();
[[nodiscard]] ProcessorInfo read_processor_info();
// The machine architecture, such as "x86_64".
[[nodiscard]] std::string machine_architecture();
// One line naming the operating system and its version, such as
// "Debian GNU/Linux 12 (bookworm), kernel 6.1.0".
[[nodiscard]] std::string operating_system_description();

// Parsers of the system's text files, apart so that tests can give them fixed texts.
[[nodiscard]] MemoryInfo parse_meminfo(std::string_view meminfo);
[[nodiscard]] ProcessorInfo parse_cpuinfo(std::string_view cpuinfo);
[[nodiscard]] std::string parse_os_release_name(std::string_view os_release);

}  // namespace torvix
