/*
 * Offers one function per picture, each asking a shared generator for an image of the given height
 * and pixel ratio. Generators are kept by type, so pictures that differ only in colour get a small
 * type of their own. The header picture has no generator: it is joined from halves of two others.
 */
#include "client/view/gui/graphics/render_images.hpp"

#include <QPainter>
#include <algorithm>

#include "client/view/gui/graphics/audio_image_generator.hpp"
#include "client/view/gui/graphics/book_image_generator.hpp"
#include "client/view/gui/graphics/cross_image_generator.hpp"
#include "client/view/gui/graphics/feather_image_generator.hpp"
#include "client/view/gui/graphics/flash_image_generator.hpp"
#include "client/view/gui/graphics/input_invalid_image_generator.hpp"
#include "client/view/gui/graphics/input_valid_image_generator.hpp"
#include "client/view/gui/graphics/rating_image_generator.hpp"
#include "client/view/gui/graphics/status_image_generator.hpp"
#include "client/view/gui/graphics/trophy_image_generator.hpp"
#include "client/view/gui/graphics/unknown_author_image_generator.hpp"
#include "client/view/gui/graphics/warning_image_generator.hpp"
#include "client/view/gui/util/raii_singleton.hpp"

namespace torvix {
namespace {

// One lazily made generator per kind of picture, kept for the life of the process.
template <typename Generator, typename... Args>
const IImageGenerator& generator_of(Args... args) {
    // Each combination of template arguments has its own holder, and only the first call's values
    // reach it. Two colours passed as arguments would have the same types and share one generator,
    // so the second colour would be ignored.
    static RaiiSingleton<Generator> holder([args...] { return std::make_unique<Generator>(args...); });
    return holder.instance();
}

}  // namespace

QImage render_rating_filled_image(int height, qreal ratio) {
    // A separate type with its colour built in, so that filled and hollow stars don't share a
    // holder.
    struct Filled : RatingImageGenerator {
        Filled() : RatingImageGenerator(HexColour("#FD3")) {}
    };
    return generator_of<Filled>().render(height, ratio);
}

QImage render_rating_hollow_image(int height, qreal ratio) {
    struct Hollow : RatingImageGenerator {
        Hollow() : RatingImageGenerator(HexColour("#888")) {}
    };
    return generator_of<Hollow>().render(height, ratio);
}

QImage render_unknown_author_image(int height, qreal ratio) {
    return generator_of<UnknownAuthorImageGenerator>().render(height, ratio);
}

QImage render_deleted_tease_image(int height, qreal ratio) {
    return generator_of<CrossImageGenerator>().render(height, ratio);
}

QImage render_gone_author_image(int height, qreal ratio) {
    // The same instantiation as for a deleted tease, so both use one generator.
    return generator_of<CrossImageGenerator>().render(height, ratio);
}

QImage render_status_image(int height, qreal ratio) {
    return generator_of<StatusImageGenerator>().render(height, ratio);
}

QImage render_totm_nominee_image(int height, qreal ratio) {
    struct Nominee : TrophyImageGenerator {
        Nominee() : TrophyImageGenerator(HexColour("#CCC")) {}
    };
    return generator_of<Nominee>().render(height, ratio);
}

QImage render_totm_winner_image(int height, qreal ratio) {
    // Distinct from Nominee for the same reason as Filled and Hollow.
    struct Winner : TrophyImageGenerator {
        Winner() : TrophyImageGenerator(HexColour("#FF3")) {}
    };
    return generator_of<Winner>().render(height, ratio);
}

QImage render_totm_header_image(int height, qreal ratio) {
    // The left half comes from the nominee's trophy and the right half from the winner's.
    return join_halves(render_totm_nominee_image(height, ratio), render_totm_winner_image(height, ratio));
}

QImage render_eos_image(int height, qreal ratio) {
    return generator_of<FeatherImageGenerator>().render(height, ratio);
}

QImage render_flash_image(int height, qreal ratio) {
    return generator_of<FlashImageGenerator>().render(height, ratio);
}

QImage render_audio_image(int height, qreal ratio) {
    return generator_of<AudioImageGenerator>().render(height, ratio);
}

QImage render_regular_image(int height, qreal ratio) {
    return generator_of<BookImageGenerator>().render(height, ratio);
}

QImage render_input_valid_image(int height, qreal ratio) {
    return generator_of<InputValidImageGenerator>().render(height, ratio);
}

QImage render_input_invalid_image(int height, qreal ratio) {
    return generator_of<InputInvalidImageGenerator>().render(height, ratio);
}

QImage render_error_image(int height, qreal ratio) {
    return render_input_invalid_image(height, ratio);
}

QImage render_warning_image(int height, qreal ratio) {
    return generator_of<WarningImageGenerator>().render(height, ratio);
}

QImage join_halves(const QImage& left, const QImage& right) {
    // A height below 1 makes both halves null, and the joined image is then null as well.
    if (left.isNull() || right.isNull()) return {};
    // Pixels are copied one for one, whatever ratio the halves carry.
    QImage left_pixels = left;
    QImage right_pixels = right;
    // With a ratio of 2 still set, the painter would draw the half at half its size. The change is
    // made on copies, so the caller's images keep their ratio.
    left_pixels.setDevicePixelRatio(1);
    right_pixels.setDevicePixelRatio(1);
    const int left_half = left.width() / 2;
    const int right_start = right.width() / 2;
    // An odd width loses no column: with both images 15 wide, the left gives 7 pixels and the
    // right the 8 from column 7 on.
    const int right_half = right.width() - right_start;
    // If the heights differ, the space below the shorter half stays transparent.
    QImage joined(left_half + right_half, std::max(left.height(), right.height()), QImage::Format_ARGB32_Premultiplied);
    joined.fill(Qt::transparent);
    {
        QPainter painter(&joined);
        // Copies colour and alpha as they are instead of blending them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), left_pixels, QRect(0, 0, left_half, left.height()));
        painter.drawImage(QPoint(left_half, 0), right_pixels, QRect(right_start, 0, right_half, right.height()));
    }
    // Set after the painter's block has closed, so painting used plain pixels. The left image's
    // ratio stands for both, so the halves should share one.
    joined.setDevicePixelRatio(left.devicePixelRatio());
    return joined;
}

}  // namespace torvix
