#include "client/view/gui/application_fonts.hpp"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QTemporaryDir>
#include <fstream>
#include <string>

namespace torvix {
namespace {

// Debian's fonts-liberation2, which the project's dependencies include.
const std::filesystem::path SYSTEM_FONTS = "/usr/share/fonts/truetype/liberation2";

class ApplicationFonts : public ::testing::Test {
protected:
    void TearDown() override {
        for (const int id : load.font_ids) QFontDatabase::removeApplicationFont(id);
    }

    [[nodiscard]] std::filesystem::path folder() const { return std::filesystem::path(directory.path().toStdString()); }

    void write(const std::filesystem::path& name, const std::string& content) const {
        std::ofstream(folder() / name, std::ios::binary) << content;
    }

    void copy_font(const std::filesystem::path& system_name, const std::filesystem::path& name) const {
        std::filesystem::copy_file(SYSTEM_FONTS / system_name, folder() / name);
    }

    // The families each loaded file added, as the font database has them.
    [[nodiscard]] std::vector<std::string> families() const {
        std::vector<std::string> families;
        for (const int id : load.font_ids)
            families.push_back(QFontDatabase::applicationFontFamilies(id).join(", ").toStdString());
        return families;
    }

    QTemporaryDir directory;
    ApplicationFontsLoad load;
};

// Broken files come first by name, so passing over them must not end the folder early; names
// that are not .ttf files, whatever they hold, are never tried.
TEST_F(ApplicationFonts, EveryTrueTypeFileOfTheFolderIsAddedAndBrokenOnesArePassedOver) {
    ASSERT_TRUE(directory.isValid());
    write("a-broken.ttf", "not a font at all");
    write("b-empty.ttf", "");
    copy_font("LiberationMono-Regular.ttf", u8"c-mono-\u00e9.ttf");
    copy_font("LiberationSans-Bold.ttf", "d-sans.TTF");
    copy_font("LiberationSans-Regular.ttf", "e-sans.ttf.txt");
    write("f-notes.txt", "not a font either");
    std::filesystem::create_directory(folder() / "g-folder.ttf");

    load = load_application_fonts(folder());

    EXPECT_EQ(families(), (std::vector<std::string>{"Liberation Mono", "Liberation Sans"}));
    EXPECT_EQ(load.refused_files, (std::vector<std::filesystem::path>{folder() / "a-broken.ttf", folder() / "b-empty.ttf"}));
}

TEST_F(ApplicationFonts, NoFolderAddsNothing) {
    ASSERT_TRUE(directory.isValid());
    write("plain-file", "");
    for (const std::filesystem::path& missing : {folder() / "fonts", folder() / "plain-file", std::filesystem::path()}) {
        load = load_application_fonts(missing);
        EXPECT_TRUE(load.font_ids.empty()) << missing;
        EXPECT_TRUE(load.refused_files.empty()) << missing;
    }
}

}  // namespace
}  // namespace torvix
