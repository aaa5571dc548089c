/*
 * Renders a card's icons at two logical heights, small and large, for one screen's pixel ratio and
 * returns them together as pixmaps.
 */
#include "client/view/gui/panels/tease_card_images.hpp"

#include "client/view/gui/graphics/render_images.hpp"

namespace torvix {

TeaseCardImages TeaseCardImages::render(qreal device_pixel_ratio) {
    // Takes a plain function pointer, so a new icon's render function must accept the height and
    // the ratio in this order. QPixmap needs a running GUI application.
    const auto pixmap = [device_pixel_ratio](QImage (*render_image)(int, qreal), int height) {
        return QPixmap::fromImage(render_image(height, device_pixel_ratio));
    };
    // Designated initialisers must keep the order in which the struct declares its fields.
    return TeaseCardImages{
        .rating_filled = pixmap(render_rating_filled_image, SMALL_ICON_HEIGHT),
        .rating_hollow = pixmap(render_rating_hollow_image, SMALL_ICON_HEIGHT),
        .deleted_tease = pixmap(render_deleted_tease_image, SMALL_ICON_HEIGHT),
        .gone_author = pixmap(render_gone_author_image, SMALL_ICON_HEIGHT),
        .unknown_author = pixmap(render_unknown_author_image, SMALL_ICON_HEIGHT),
        .totm_nominee = pixmap(render_totm_nominee_image, LARGE_ICON_HEIGHT),
        .totm_winner = pixmap(render_totm_winner_image, LARGE_ICON_HEIGHT),
        .eos = pixmap(render_eos_image, LARGE_ICON_HEIGHT),
        .flash = pixmap(render_flash_image, LARGE_ICON_HEIGHT),
        .audio = pixmap(render_audio_image, LARGE_ICON_HEIGHT),
        .regular = pixmap(render_regular_image, LARGE_ICON_HEIGHT),
    };
}

}  // namespace torvix
