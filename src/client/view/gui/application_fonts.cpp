#include "client/view/gui/application_fonts.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include <QFontDatabase>

#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

namespace {

// Compared as UTF-8: the narrow form of a Windows name may not exist.
bool is_truetype_file_name(const std::filesystem::path& path) {
    constexpr std::u8string_view TRUETYPE = u8".ttf";
    const std::u8string extension = path.extension().u8string();
    return std::ranges::equal(extension, TRUETYPE, [](char8_t c, char8_t wanted) {
        return (c >= u8'A' && c <= u8'Z' ? static_cast<char8_t>(c - u8'A' + u8'a') : c) == wanted;
    });
}

std::vector<std::filesystem::path> truetype_files_in(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Stepped with an error code: a folder that goes away or cannot be read ends the list.
    for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code type_error;
        if (is_truetype_file_name(entry->path()) && entry->is_regular_file(type_error)) files.push_back(entry->path());
    }
    // Directory order differs between systems; the first file of a family should not.
    std::ranges::sort(files);
    return files;
}

}  // namespace

ApplicationFontsLoad load_application_fonts(const std::filesystem::path& directory) {
    ApplicationFontsLoad load;
    for (const std::filesystem::path& file : truetype_files_in(directory)) {
        const int id = QFontDatabase::addApplicationFont(path_to_qstring(file));
        if (id < 0) {
            load.refused_files.push_back(file);
        } else {
            load.font_ids.push_back(id);
        }
    }
    return load;
}

}  // namespace torvix
