#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/config/launch_config.hpp"
#include "common/output/print/printer.hpp"
#include "common/system/platform.hpp"

namespace torvix {

// The program that hands a file or address to the desktop's default web browser: "xdg-open" on
// Linux, "open" on macOS; empty on Windows, where the shell's own associations serve, and on
// unknown platforms, where no browser can be found.
std::string_view default_handler_program(Platform platform = PLATFORM);

// Opens a file or an address as the launch settings say: with the default web browser, with the
// user's custom command ("$p" is replaced by the file path, "$u" by the address), or not at all.
// Reports on the printers and raises nothing; returns after a custom command has ended.
void launch(const ILaunchConfig& config, const std::optional<std::filesystem::path>& file_path,
            const std::optional<std::string>& address, IPrinter& normal_printer, IPrinter& warning_printer,
            IPrinter& error_printer, IPrinter& debug_printer,
            std::string_view handler_program = default_handler_program());

}  // namespace torvix
