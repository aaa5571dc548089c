#pragma once

#include <QImage>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/util/torvix_error.hpp"

class QWidget;

namespace torvix {

// A generated picture shown in the gallery.
struct GalleryPicture {
    std::string_view name;
    QImage (*render)(int height, qreal device_pixel_ratio);
};

// A styled widget shown in the gallery: a name for its file and a maker of a sample of it.
struct GalleryWidget {
    std::string_view name;
    std::function<std::unique_ptr<QWidget>()> make;
};

class GalleryError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

inline constexpr std::array<int, 3> GALLERY_HEIGHTS{15, 23, 48};

[[nodiscard]] std::span<const GalleryPicture> gallery_pictures();
// One entry per styled widget kind; new widgets are added here with one entry each.
[[nodiscard]] std::vector<GalleryWidget> gallery_widgets();

// Writes every picture at every gallery height (and at twice the density at the largest), a
// sheet of all pictures (and one four times larger, unsmoothed), the application icon at its
// sizes, and a screenshot of every gallery widget (and all of them on one sheet) as PNG files
// into the folder, which is made when missing. Returns the names of the files written. The
// theme must have been configured. Throws GalleryError when a file cannot be written.
std::vector<std::string> write_gallery(const std::filesystem::path& folder);

}  // namespace torvix
