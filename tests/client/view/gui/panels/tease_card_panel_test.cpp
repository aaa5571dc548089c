#include "client/view/gui/panels/tease_card_panel.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "card_list_test_support.hpp"
#include "client/view/gui/panels/card_thumbnail_cache.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {
namespace {

using card_list_test::jpeg_bytes;
using card_list_test::make_thumbnail_database;
using card_list_test::numbered_tease;
using card_list_test::png_bytes;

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
        EXPECT_EQ(thumbnail.image.isNull() ? QSize() : thumbnail.image.size(), c.image_size) << c.key;
        EXPECT_EQ(thumbnail.placeholder, c.placeholder) << c.key;
    }
}

// On a dense screen the image is decoded at its pixel size, not enlarged from the logical size.
TEST(CardThumbnailCacheTest, DenseScreensGetImagesAtTheirPixelSize) {
    const ThumbnailDatabase database = make_thumbnail_database({{"big", png_bytes(400, 300)}});
    CardThumbnailCache cache(database);
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const CardThumbnail thumbnail = cache.get("big", 128, ratio);
        EXPECT_EQ(thumbnail.image.size(), QSize(qRound(128 * ratio), qRound(96 * ratio))) << ratio;
        EXPECT_EQ(thumbnail.image.deviceIndependentSize(), QSizeF(128, 96)) << ratio;
    }
    EXPECT_EQ(cache.decode_count(), 3) << "each density is fitted on its own";
}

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

class TeaseCardPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        configure_theme_styles(*qApp);
        canvas_.resize(700, 160);
    }

    [[nodiscard]] QColor pixel(QPoint point) {
        QApplication::processEvents();
        return canvas_.grab().toImage().pixelColor(point);
    }

    StyledCanvas canvas_;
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

}  // namespace
}  // namespace torvix
