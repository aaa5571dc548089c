#pragma once

#include <filesystem>
#include <vector>

namespace torvix {

// What loading a folder of fonts did.
struct ApplicationFontsLoad {
    // QFontDatabase's ids of the files it took, in name order.
    std::vector<int> font_ids;
    // The font files it refused.
    std::vector<std::filesystem::path> refused_files;
};

// Adds every .ttf file directly in `directory` (any case of the extension, in name order) to
// the application's fonts, so the theme's families are drawn where the system lacks them (Wine,
// Windows). A missing or unreadable folder adds nothing; a file the font database refuses is
// passed over. Needs a QGuiApplication.
ApplicationFontsLoad load_application_fonts(const std::filesystem::path& directory);

}  // namespace torvix
