#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QString>

namespace torvix {

// The one place where UTF-8 texts of the core become Qt's UTF-16 and back.
[[nodiscard]] inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string to_std_string(const QString& text) { return text.toStdString(); }

// A file name for Qt without a trip through the narrow encoding, which on Windows is the
// system's code page and would lose characters outside it.
[[nodiscard]] inline QString path_to_qstring(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

}  // namespace torvix
