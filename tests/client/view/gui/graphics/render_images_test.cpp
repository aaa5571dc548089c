/*
 * Checks the pictures drawn by the render functions through the images they return: size, pixel
 * density, main colour, the place of marks and the joining of two halves. A shared table pairs the
 * render functions with the canvas they are drawn on; the broad tests loop over that table, while
 * the later ones sample single pixels or compare images column by column. Rendering takes a height
 * and a pixel ratio and gives back a new image, so the tests share nothing but the constant table
 * and do not depend on their order.
 */
#include "client/view/gui/graphics/render_images.hpp"

#include <gtest/gtest.h>

#include <QColor>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvix {
namespace {

using Render = std::function<QImage(int, qreal)>;

// A std::function type carries no default argument, so calls through render have to pass the pixel
// ratio. Tests that call a render function by its own name can leave it out.
struct Picture {
    std::string name;
    Render render;
    QSize canvas;  // the drawing's own size before reduction
};

// The table is built at the first call and reused after that. Its names are also the keys of the
// colour map in EachPictureIsMostlyItsMainColour, where a name without an entry is passed over
// without a failure, so change both places together.
const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all{
        {"rating filled", render_rating_filled_image, {4320, 1000}},
        {"rating hollow", render_rating_hollow_image, {4320, 1000}},
        {"unknown author", render_unknown_author_image, {236, 275}},
        {"deleted tease", render_deleted_tease_image, {50, 50}},
        {"gone author", render_gone_author_image, {50, 50}},
        {"status", render_status_image, {50, 50}},
        {"totm nominee", render_totm_nominee_image, {196, 165}},
        {"totm winner", render_totm_winner_image, {196, 165}},
        {"totm header", render_totm_header_image, {196, 165}},
        {"eos", render_eos_image, {135, 141}},
        {"flash", render_flash_image, {144, 165}},
        {"audio", render_audio_image, {144, 132}},
        {"regular", render_regular_image, {136, 122}},
        {"input valid", render_input_valid_image, {210, 210}},
        {"input invalid", render_input_invalid_image, {210, 210}},
        {"error", render_error_image, {210, 210}},
        {"warning", render_warning_image, {217, 217}},
    };
    return all;
}

// The most frequent fully opaque colour of an image.
QString dominant_colour(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // Partly transparent pixels, such as those on soft edges, do not count.
            if (colour.alpha() == 255) ++counts[colour.rgb()];
        }
    }
    if (counts.empty()) return "none";
    // The map is ordered by colour value and max_element returns the first of equal maxima, so a
    // tie goes to the lower value and the result is repeatable.
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    // QColor::name() gives lower-case digits, while the colour map below is written in upper case.
    return QColor(top->first).name().toUpper();
}

TEST(RenderImages, SizesFollowTheRequestedHeightAndTheCanvasProportions) {
    for (const auto& picture : pictures()) {
        for (const int height : {1, 15, 23, 48}) {
            const QImage image = picture.render(height, 1);
            // Integer division cuts the width down: the rating at height 15 gives 15 * 4320 / 1000
            // = 64. At height 1 the unknown author gives 236 / 275 = 0, which std::max lifts to
            // one pixel.
            const int width = height * picture.canvas.width() / picture.canvas.height();
            EXPECT_EQ(image.size(), QSize(std::max(width, 1), height)) << picture.name << " at " << height;
            EXPECT_TRUE(image.hasAlphaChannel()) << picture.name;
        }
    }
    EXPECT_EQ(render_rating_filled_image(15).width(), 64);
    EXPECT_EQ(render_rating_filled_image(1).width(), 4);
    // A height of zero gives a null image; the one-pixel minimum does not apply.
    EXPECT_TRUE(render_warning_image(0).isNull());
}

TEST(RenderImages, HighDensityRendersMoreDevicePixelsAtTheSameLogicalSize) {
    for (const auto& picture : pictures()) {
        const QImage normal = picture.render(23, 1);
        const QImage dense = picture.render(23, 2);
        EXPECT_EQ(dense.height(), 46) << picture.name;
        EXPECT_EQ(dense.devicePixelRatio(), 2) << picture.name;
        // Widths are whole device pixels, so the logical widths may differ by a fraction. For a
        // canvas of 136 x 122, height 23 gives 25, while 46 device rows give 51 by the same
        // formula, which is 25.5 logical pixels.
        EXPECT_NEAR(dense.deviceIndependentSize().width(), normal.width(), 1) << picture.name;
        EXPECT_EQ(dense.deviceIndependentSize().height(), 23) << picture.name;
    }
}

TEST(RenderImages, TwoRendersAreSeparateImagesWithEqualPixels) {
    for (const auto& picture : pictures()) {
        QImage first = picture.render(23, 1);
        const QImage second = picture.render(23, 1);
        EXPECT_EQ(first, second) << picture.name;
        first.setPixelColor(0, 0, Qt::red);  // changing one leaves the other alone
        EXPECT_NE(first, second) << picture.name;
    }
}

TEST(RenderImages, EachPictureIsMostlyItsMainColour) {
    // Rendered at the canvas height, so that no pixel is blended by the reduction.
    const std::map<std::string, QString> main_colours{
        {"rating filled", "#FFDD33"}, {"rating hollow", "#888888"}, {"unknown author", "#BB88BB"},
        {"deleted tease", "#FF3311"}, {"gone author", "#FF3311"},   {"status", "#331111"},
        {"totm nominee", "#CCCCCC"},  {"totm winner", "#FFFF33"},   {"flash", "#FFFFFF"},
        {"audio", "#7788AA"},         {"input valid", "#228800"},   {"input invalid", "#880000"},
        {"error", "#880000"},         {"warning", "#666600"},
    };
    for (const auto& picture : pictures()) {
        const auto colour = main_colours.find(picture.name);
        // The trophy header, "eos" and "regular" have no entry and are skipped.
        if (colour == main_colours.end()) continue;
        EXPECT_EQ(dominant_colour(picture.render(picture.canvas.height(), 1)), colour->second) << picture.name;
    }
}

TEST(RenderImages, MarksSitWhereTheyAreDrawn) {
    // At the canvas size one image pixel is one canvas pixel.
    const QImage status = render_status_image(50);
    EXPECT_EQ(status.pixelColor(25, 11).name(), "#ffffff");  // the dot of the "i"
    EXPECT_EQ(status.pixelColor(25, 32).name(), "#ffffff");  // its stem
    EXPECT_EQ(status.pixelColor(12, 25).name(), "#331111");
    EXPECT_EQ(status.pixelColor(0, 0).alpha(), 0);

    const QImage cross = render_deleted_tease_image(50);
    EXPECT_EQ(cross.pixelColor(25, 25).name(), "#ff3311");
    EXPECT_EQ(cross.pixelColor(10, 10).name(), "#ff3311");
    // Between the two upper arms of the cross nothing is painted.
    EXPECT_EQ(cross.pixelColor(25, 8).alpha(), 0);

    const QImage invalid = render_input_invalid_image(210);
    EXPECT_EQ(invalid.pixelColor(105, 80).name(), "#ffffff");   // the bar
    EXPECT_EQ(invalid.pixelColor(105, 165).name(), "#ffffff");  // the dot
    EXPECT_EQ(invalid.pixelColor(105, 140).name(), "#880000");  // the gap between
    EXPECT_EQ(invalid.pixelColor(105, 8).name(), "#dd8888");    // the outline, inside the disc
    EXPECT_EQ(invalid.pixelColor(105, 2).alpha(), 0);

    const QImage unknown = render_unknown_author_image(275);
    EXPECT_EQ(unknown.pixelColor(83, 233).name(), "#bb88bb");  // the dot's centre
    // Row 266 lies 33 pixels below the dot's centre, still on the dot but already in its darker
    // colour.
    EXPECT_EQ(unknown.pixelColor(83, 233 + 37 - 4).name(), "#885588");

    const QImage warning = render_warning_image(217);
    EXPECT_EQ(warning.pixelColor(108, 115).name(), "#ffffff");
    EXPECT_EQ(warning.pixelColor(108, 163).name(), "#ffffff");
    EXPECT_EQ(warning.pixelColor(108, 190).name(), "#cccc00");  // the bottom edge, inside
    EXPECT_EQ(warning.pixelColor(108, 150).name(), "#666600");
}

TEST(RenderImages, TrophyHeaderJoinsTheNomineesLeftHalfToTheWinnersRightHalf) {
    for (const qreal ratio : {1.0, 2.0}) {
        const QImage nominee = render_totm_nominee_image(48, ratio);
        const QImage winner = render_totm_winner_image(48, ratio);
        const QImage header = render_totm_header_image(48, ratio);
        // Widths are in device pixels. An odd column falls to the winner: at ratio 1 the width is
        // 48 * 196 / 165 = 57, so 28 columns come from the nominee and 29 from the winner.
        const int half = nominee.width() / 2;
        ASSERT_EQ(header.width(), half + (winner.width() - half));
        ASSERT_EQ(header.height(), nominee.height());
        EXPECT_EQ(header.devicePixelRatio(), ratio);
        for (int y = 0; y < header.height(); ++y) {
            for (int x = 0; x < header.width(); ++x) {
                const QRgb expected = x < half ? nominee.pixel(x, y) : winner.pixel(x, y);
                // ASSERT ends the test at the first wrong pixel, where EXPECT could report
                // thousands.
                ASSERT_EQ(header.pixel(x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST(RenderImages, JoinedHalvesTakeTheTallerHeight) {
    QImage left(10, 4, QImage::Format_ARGB32_Premultiplied);
    QImage right(7, 6, QImage::Format_ARGB32_Premultiplied);
    left.fill(Qt::red);
    right.fill(Qt::blue);
    const QImage joined = join_halves(left, right);
    // The left image gives 10 / 2 = 5 columns. The right one is cut at 7 / 2 = 3 and gives its
    // remaining 4.
    EXPECT_EQ(joined.size(), QSize(5 + 4, 6));
    EXPECT_EQ(joined.pixelColor(4, 0), QColor(Qt::red));
    // The left half is 4 rows high and aligned at the top, so row 5 below it stays transparent.
    EXPECT_EQ(joined.pixelColor(4, 5).alpha(), 0);
    EXPECT_EQ(joined.pixelColor(5, 5), QColor(Qt::blue));
}

}  // namespace
}  // namespace torvix
