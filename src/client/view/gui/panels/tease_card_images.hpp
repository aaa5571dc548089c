#pragma once

#include <QPixmap>

namespace torvix {

// The pictures a card shows, drawn once per card list and shared by all its cards.
struct TeaseCardImages {
    static constexpr int SMALL_ICON_HEIGHT = 15;
    static constexpr int LARGE_ICON_HEIGHT = 23;

    QPixmap rating_filled;
    QPixmap rating_hollow;
    QPixmap deleted_tease;
    QPixmap gone_author;
    QPixmap unknown_author;
    QPixmap totm_nominee;
    QPixmap totm_winner;
    QPixmap eos;
    QPixmap flash;
    QPixmap audio;
    QPixmap regular;

    // Rendered for a screen of this device pixel ratio.
    [[nodiscard]] static TeaseCardImages render(qreal device_pixel_ratio);
};

}  // namespace torvix
