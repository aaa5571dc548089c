/*
 * Checks that the gallery writer puts every picture, app icon and widget on disk as a readable
 * image, and that it reports a folder it cannot create. The expected file names are rebuilt from
 * the same lists of pictures, heights and widgets, then looked up in the returned names and loaded
 * from the folder. Theme styles are set once for the fixture, before its first test runs.
 */
#include "tools/gallery/gallery.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <set>

#include "client/view/gui/theme.hpp"

namespace torvix {
namespace {

class Gallery : public ::testing::Test {
protected:
    // Dereferences qApp, so a QApplication must exist before this suite starts.
    static void SetUpTestSuite() { configure_theme_styles(*qApp); }
};

TEST_F(Gallery, WritesEveryPictureAtEveryHeightTheIconAndEveryWidget) {
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    const std::filesystem::path folder = std::filesystem::path(temporary.path().toStdString()) / "made";
    const std::vector<std::string> written = write_gallery(folder);
    const std::set<std::string> files(written.begin(), written.end());
    // The set drops duplicates, so equal sizes prove that no name was returned twice.
    EXPECT_EQ(files.size(), written.size());

    for (const auto& picture : gallery_pictures()) {
        for (const int height : GALLERY_HEIGHTS) {
            const std::string name = std::string(picture.name) + "-" + std::to_string(height) + ".png";
            ASSERT_TRUE(files.contains(name)) << name;
            const QImage image(QString::fromStdString((folder / name).string()));
            EXPECT_EQ(image.height(), height) << name;
        }
        // The 48 high picture at double scale must have 96 rows of pixels. A QImage that fails to
        // load has height 0, so this also catches an absent or unreadable file.
        const std::string dense = std::string(picture.name) + "-48@2x.png";
        EXPECT_EQ(QImage(QString::fromStdString((folder / dense).string())).height(), 96) << dense;
    }
    for (const int size : {16, 24, 32, 64}) {
        const std::string name = "app-icon-" + std::to_string(size) + ".png";
        ASSERT_TRUE(files.contains(name)) << name;
        EXPECT_EQ(QImage(QString::fromStdString((folder / name).string())).size(), QSize(size, size)) << name;
    }
    for (const auto& widget : gallery_widgets()) {
        const std::string name = "widget-" + std::string(widget.name) + ".png";
        ASSERT_TRUE(files.contains(name)) << name;
        EXPECT_FALSE(QImage(QString::fromStdString((folder / name).string())).isNull()) << name;
    }
}

TEST_F(Gallery, WidgetNamesAreUnique) {
    std::set<std::string_view> names;
    for (const auto& widget : gallery_widgets()) EXPECT_TRUE(names.insert(widget.name).second) << widget.name;
}

TEST_F(Gallery, ReportsAFolderThatCannotBeMade) {
    QTemporaryDir temporary;
    const std::filesystem::path file = std::filesystem::path(temporary.path().toStdString()) / "file";
    // The temporary stream closes at the end of this statement, so a regular file already blocks
    // the path when a folder is requested beneath it.
    std::ofstream(file) << "not a folder";
    EXPECT_THROW(write_gallery(file / "inside"), GalleryError);
}

}  // namespace
}  // namespace torvix
