/*
 * Checks the cache that turns stored thumbnail bytes into images and the card that draws one tease
 * on a canvas. The cache tests call get() and compare sizes, placeholder texts and the running
 * decode count. The card tests share a fixture that owns the canvas, cache, fonts and icons. They
 * build a card straight onto the canvas and judge it from outside, by the pixels of a grab and the
 * number of canvas items. A card's items have to leave the canvas with it, because several tests
 * compare item counts from one card to the next.
 */
#include "client/view/gui/panels/tease_card_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "card_list_test_support.hpp"
#include "client/query/field_match.hpp"
#include "client/view/gui/panels/card_thumbnail_cache.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/util/visible_text.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {
namespace {

using card_list_test::jpeg_bytes;
using card_list_test::make_thumbnail_database;
using card_list_test::numbered_tease;
using card_list_test::png_bytes;

// A box of 128 bounds the longer side and keeps the proportions: 256x64 shrinks to 128x32, and
// 32x64 grows to 64x128. Bytes that cannot be decoded give "[ Invalid ]", while an empty entry and
// an absent key both give "[ None ]".
TEST(CardThumbnailCacheTest, DecodesFitsOrNamesWhyThereIsNoImage) {
    const ThumbnailDatabase database = make_thumbnail_database({
        {"wide", png_bytes(256, 64)},
        {"small", png_bytes(32, 64)},
        {"jpeg", jpeg_bytes(60, 120)},
        {"garbage", QByteArray("not an image")},
        {"empty", QByteArray()},
    });
    struct Case {
        const char* key;
        QSize image_size;
        QString placeholder;
    };
    const Case cases[] = {
        {"wide", {128, 32}, {}}, {"small", {64, 128}, {}},  // small images grow to the box
        {"jpeg", {64, 128}, {}}, {"garbage", {}, "[ Invalid ]"}, {"empty", {}, "[ None ]"}, {"missing", {}, "[ None ]"},
    };
    CardThumbnailCache cache(database);
    for (const Case& c : cases) {
        const CardThumbnail thumbnail = cache.get(c.key, 128);
        // A null image reports a size of 0x0, but the cases without an image hold a default QSize,
        // which is -1x-1. Mapping null to QSize() lets one comparison serve both kinds of case.
        EXPECT_EQ(thumbnail.image.isNull() ? QSize() : thumbnail.image.size(), c.image_size) << c.key;
        EXPECT_EQ(thumbnail.placeholder, c.placeholder) << c.key;
    }
}

// On a dense screen the image is decoded at its pixel size, not enlarged from the logical size.
TEST(CardThumbnailCacheTest, DenseScreensGetImagesAtTheirPixelSize) {
    const ThumbnailDatabase database = make_thumbnail_database({{"big", png_bytes(400, 300)}});
    CardThumbnailCache cache(database);
    // The source of 400x300 fits the box of 128 as 128x96 logical pixels. In device pixels that is
    // 128x96, then 192x144, then 256x192.
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const CardThumbnail thumbnail = cache.get("big", 128, ratio);
        EXPECT_EQ(thumbnail.image.size(), QSize(qRound(128 * ratio), qRound(96 * ratio))) << ratio;
        // Dividing the pixel size by the image's own ratio has to give the same logical size each
        // time, so the image must carry its ratio and not only the extra pixels.
        EXPECT_EQ(thumbnail.image.deviceIndependentSize(), QSizeF(128, 96)) << ratio;
    }
    // One key at one box size still costs three decodes, so an image made for one ratio is not
    // handed out for another.
    EXPECT_EQ(cache.decode_count(), 3) << "each density is fitted on its own";
}

// With room for two images, the decode count tells hits from misses: a repeated key leaves it
// alone, and a key that was pushed out raises it again. When "c" arrives, "a" is both the oldest
// entry and the least recently used, so this test holds for either order of eviction.
TEST(CardThumbnailCacheTest, KeepsOnlyTheLastFewDecodedImages) {
    const ThumbnailDatabase database =
        make_thumbnail_database({{"a", png_bytes(8, 8)}, {"b", png_bytes(8, 8)}, {"c", png_bytes(8, 8)}});
    CardThumbnailCache cache(database, 2);
    (void)cache.get("a", 128);
    (void)cache.get("a", 128);
    EXPECT_EQ(cache.decode_count(), 1);
    (void)cache.get("b", 128);
    (void)cache.get("c", 128);  // pushes "a" out
    (void)cache.get("c", 128);
    EXPECT_EQ(cache.decode_count(), 3);
    (void)cache.get("a", 128);
    EXPECT_EQ(cache.decode_count(), 4);
}

// The members are built in the order they are declared, so the database has to stand before the
// cache that is made from it. They all exist before SetUp runs.
class TeaseCardPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        configure_theme_styles(*qApp);
        // Cards are placed at 4, 4 with a width of 692, which leaves a margin of 4 on both sides
        // of these 700 pixels.
        canvas_.resize(700, 160);
    }

    // Pending events run first so that the grab shows the latest state. The point counts image
    // pixels, which match canvas coordinates only at a device pixel ratio of 1.
    [[nodiscard]] QColor pixel(QPoint point) {
        QApplication::processEvents();
        return canvas_.grab().toImage().pixelColor(point);
    }

    StyledCanvas canvas_;
    // The plain blue image makes the thumbnail recognisable by a single pixel, whatever the
    // background around it.
    ThumbnailDatabase database_ = make_thumbnail_database({{"thumb/1", png_bytes(128, 128, Qt::blue)}});
    CardThumbnailCache thumbnails_{database_};
    TeaseCardFonts fonts_{to_qfont(Font::NORMAL), to_qfont(Font::ITALIC)};
    TeaseCardImages images_ = TeaseCardImages::render(1);
};

TEST_F(TeaseCardPanelTest, SelectionChangesOnlyTheCardBackground) {
    const Tease tease(numbered_tease(1));
    const TeaseMatch match(1, tease);
    TeaseCardPanel card(thumbnails_, 0, match, 4, 4, 692, canvas_, fonts_, images_, false);
    const QPoint background(6, 70);  // between the card's edge and the thumbnail
    const QPoint thumbnail(70, 70);
    EXPECT_EQ(pixel(background), to_qcolor(Colour::CardPanel::NORMAL_BACK));
    EXPECT_EQ(pixel(thumbnail), QColor(Qt::blue));
    card.select();
    EXPECT_TRUE(card.is_selected());
    EXPECT_EQ(pixel(background), to_qcolor(Colour::CardPanel::SELECTED_BACK));
    EXPECT_EQ(pixel(thumbnail), QColor(Qt::blue));
    card.deselect();
    EXPECT_EQ(pixel(background), to_qcolor(Colour::CardPanel::NORMAL_BACK));
}

// The count must fall to exactly zero, since an item left behind would stay on the canvas with no
// card to remove it. The second destroy() shows that repeating the call does no harm, which
// matters because the card's destructor still runs afterwards.
TEST_F(TeaseCardPanelTest, DestroyRemovesEveryItemAndTheSummaryText) {
    const Tease tease(numbered_tease(1));
    const TeaseMatch match(1, tease);
    TeaseCardPanel card(thumbnails_, 7, match, 4, 4, 692, canvas_, fonts_, images_, false);
    EXPECT_EQ(card.tag(), "card7");
    EXPECT_GT(canvas_.item_count(), 10U);
    EXPECT_NE(card.summary_text(), nullptr);
    EXPECT_EQ(card.summary_text()->toPlainText(), "The summary of tease 1");
    card.destroy();
    EXPECT_EQ(canvas_.item_count(), 0U);
    card.destroy();
    EXPECT_EQ(canvas_.item_count(), 0U);
}

// Counts items relative to a plain card, so the test does not depend on how many items a card has
// in all. An author who is gone and also has no name adds one icon, not two.
TEST_F(TeaseCardPanelTest, DeletedTeaseAndGoneOrUnknownAuthorAddTheirIcons) {
    struct Case {
        bool deleted;
        std::string author_name;
        bool has_gone;
        int extra_items;
    };
    const Case cases[] = {
        {false, "Someone", false, 0}, {true, "Someone", false, 1},  // deleted icon
        {false, "Someone", true, 1},                                // gone-author icon
        {true, "Someone", true, 2},                                 // both
        {false, "", true, 1},                                       // unknown icon and the word, instead of the name
    };
    // The count is read while the card is alive, and the card is destroyed on return. Items that
    // outlived it would be added to the next count and spoil the comparison.
    const auto items_of = [&](const TeaseFields& fields) {
        const Tease tease(fields);
        const TeaseMatch match(1, tease);
        const TeaseCardPanel card(thumbnails_, 0, match, 4, 4, 692, canvas_, fonts_, images_, false);
        return static_cast<int>(canvas_.item_count());
    };
    const int plain = items_of(numbered_tease(1));
    for (const Case& c : cases) {
        TeaseFields fields = numbered_tease(1);
        fields.is_deleted = c.deleted;
        fields.author = std::make_shared<const Author>(7, c.author_name, c.has_gone);
        // "Someone" and "unknown" are one text item each.
        EXPECT_EQ(items_of(fields), plain + c.extra_items) << c.deleted << " '" << c.author_name << "'";
    }
}

// Texts of a million letters and 100,000 tags must cost no more than what fits the boxes. The same
// checks run again after the card is widened, because a text cut for 692 pixels would leave a
// wider box partly blank.
TEST_F(TeaseCardPanelTest, MegabyteTextsAreMadeOnlyAsFarAsTheirBoxesShowAndGrowWithTheCard) {
    TeaseFields fields = numbered_tease(1);
    // Narrow letters: a box of any width shows hundreds of them.
    fields.title = std::string(1 << 20, 'l');
    fields.author = std::make_shared<const Author>(7, std::string(1 << 20, 'l'), false);
    std::string summary;
    while (summary.size() < (1U << 20)) summary += "word ";
    fields.summary = summary;
    fields.list_of_tags.assign(100000, "tag");
    const Tease tease(std::move(fields));
    ListOfFieldMatches field_matches;
    // The match covers the first three letters of the title, so its highlight is looked for at the
    // left end of the title's box.
    field_matches.push_back(std::make_shared<FieldItemMatch>(TeaseProperty::TITLE, std::vector<Indices>{{0, 3}}));
    const TeaseMatch match(1, tease, std::move(field_matches));

    canvas_.resize(700, 160);
    TeaseCardPanel card(thumbnails_, 0, match, 4, 4, 692, canvas_, fonts_, images_, false);
    const auto expect_made_for_the_view = [&](const char* when) {
        // One item for each of the 100,000 tags would go far past this bound.
        EXPECT_LT(canvas_.item_count(), 400U) << when;
        // Made for the boxes, not for the whole texts, which would run millions of pixels on.
        for (const WidgetId id : canvas_.items_in_view()) {
            EXPECT_LT(canvas_.bbox(id)->right(), 10 * canvas_.width()) << when;
        }
        const int width = card.summary_bounds().width();
        // The kept length follows the box's current width: a summary 500 pixels wide holds 1500
        // characters plus the slack. The width is read anew at each call, so after the resize this
        // demands a longer text.
        EXPECT_EQ(card.summary_text()->toPlainText().size(), 3 * width + static_cast<int>(VISIBLE_TEXT_SLACK)) << when;
    };
    // Whether the row at y shows text (not only its box colour) just inside the box's right end.
    const auto shows_text_at_right_end = [&](int y) {
        QApplication::processEvents();
        const QImage image = canvas_.grab().toImage();
        // The search covers ten columns that end shortly before the box's edge, and 14 rows from y
        // down. One pixel in neither background colour is enough.
        const int right = card.bounds().right() - 6;
        for (int x = right - 12; x < right - 2; ++x) {
            for (int dy = 0; dy < 14; ++dy) {
                const QColor colour = image.pixelColor(x, y + dy);
                if (colour != to_qcolor(Colour::CardPanel::VALUE_TITLE_BACK) &&
                    colour != to_qcolor(Colour::CardPanel::VALUE_BACK)) {
                    return true;
                }
            }
        }
        return false;
    };
    // Each sum is the card's top of 4, the row's offset in the card and 3 more, giving 13, 35 and
    // 119. They have to follow the panel's layout if its rows move.
    const int title_y = 4 + 6 + 3;
    const int author_y = 4 + 28 + 3;
    const int tags_y = 4 + 112 + 3;
    expect_made_for_the_view("made");
    // Grabbed before the card is widened, because the narrow picture is also saved at the end of
    // the test.
    const QImage made = canvas_.grab().toImage();
    bool highlighted = false;
    // Looks along y 17 from x 195 to 214. A single pixel of the exact highlight colour will do, as
    // the letters cover part of it.
    for (int x = 4 + 191; x < 4 + 191 + 20; ++x) {
        highlighted = highlighted || made.pixelColor(x, title_y + 4) == to_qcolor(Colour::CardPanel::HIGHLIGHT_BACK);
    }
    EXPECT_TRUE(highlighted);
    for (const int y : {title_y, author_y, tags_y}) EXPECT_TRUE(shows_text_at_right_end(y)) << y;

    canvas_.resize(2000, 160);
    // The canvas is widened first so that the card's new right end, 4 + 1992, lies inside it and
    // can be grabbed.
    card.resize(1992);
    expect_made_for_the_view("widened");
    for (const int y : {title_y, author_y, tags_y}) EXPECT_TRUE(shows_text_at_right_end(y)) << y;
    if (const QByteArray directory = qgetenv("TORVIX_SCREENSHOT_DIR"); !directory.isEmpty()) {
        canvas_.grab().save(QString::fromLocal8Bit(directory) + "/card_megabyte_texts_widened.png");
        made.save(QString::fromLocal8Bit(directory) + "/card_megabyte_texts.png");
    }
}

}  // namespace
}  // namespace torvix
