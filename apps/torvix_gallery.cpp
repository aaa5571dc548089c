// torvix-gallery: writes every generated picture, the application icon and a screenshot of each
// styled widget as PNG files into a folder, so that they can be looked at.
#include <QApplication>
#include <iostream>

#include "client/view/gui/theme.hpp"
#include "tools/gallery/gallery.hpp"

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]) == "--help") {
        std::cerr << "Usage: torvix-gallery FOLDER\n";
        return argc == 2 ? 0 : 2;
    }
    QApplication application(argc, argv);
    torvix::configure_theme_styles(application);
    try {
        const auto written = torvix::write_gallery(argv[1]);
        std::cout << written.size() << " files written to " << argv[1] << "\n";
    } catch (const torvix::GalleryError& error) {
        std::cerr << "torvix-gallery: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
