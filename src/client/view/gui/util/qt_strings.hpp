#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace torvix {

// The one place where UTF-8 texts of the core become Qt's UTF-16 and back.
[[nodiscard]] inline QString to_qstring(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string to_std_string(const QString& text) { return text.toStdString(); }

}  // namespace torvix
