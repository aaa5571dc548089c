/*
 * Draws one result card onto a shared canvas and keeps it up to date as its width or selection
 * changes. The constructor lays out boxes at fixed offsets and fills them with texts and icons.
 * Nearly every item carries the card's own tag, by which they are deleted together; the summary is
 * an embedded text widget that is handled apart and can be recycled through a pool. Long texts are
 * drawn only in part, and each cut is remembered so that a wider card can draw more. Single-line
 * texts are not clipped to their boxes, so two covers along the right edge must lie above them,
 * which makes creation order matter.
 */
#include "client/view/gui/panels/tease_card_panel.hpp"

#include <QPalette>
#include <QTextCharFormat>
#include <QTextDocument>
#include <algorithm>
#include <string>

#include "client/database/tease_property.hpp"
#include "client/query/match_indices.hpp"
#include "client/view/gui/panels/card_thumbnail_cache.hpp"
#include "client/view/gui/panels/summary_text_pool.hpp"
#include "client/view/gui/panels/tease_card_geometry.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_filling.hpp"
#include "client/view/gui/util/visible_text.hpp"
#include "client/view/gui/widgets/canvas_plain_text.hpp"
#include "client/view/gui/widgets/canvas_sequence_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

namespace {

using C = Colour::CardPanel;

// Box offsets from the card's top-left corner.
constexpr int MARGIN = 6;
// Neighbouring boxes stand 2 pixels apart, and the offsets depend on each other: 139 + 50 + 2 =
// 191, then 191 + 83 + 2 = 276 and 276 + 98 + 2 = 376. Rows follow the same rule, as in 6 + 20 + 2
// = 28. Changing a width or height means moving everything after it.
constexpr int SMALL_COLUMN_X = 139;
constexpr int SMALL_COLUMN_WIDTH = 50;
constexpr int WIDE_COLUMN_X = 191;
constexpr int FIRST_ROW_Y = 6;
constexpr int SECOND_ROW_Y = 28;
constexpr int THIRD_ROW_Y = 50;
constexpr int TYPE_ROW_Y = 81;
constexpr int TAGS_ROW_Y = 112;
constexpr int ROW_HEIGHT = 20;
constexpr int TOTM_HEIGHT = 29;
// Comes to 29, so that the type box ends at 110, level with the summary box (50 + 60) and 2 above
// the tags row.
constexpr int TYPE_HEIGHT = 110 - TYPE_ROW_Y;
constexpr int DATE_X = 191;
constexpr int DATE_WIDTH = 83;
constexpr int RATING_X = 276;
constexpr int RATING_WIDTH = 98;
constexpr int AUTHOR_X = 376;
constexpr int SUMMARY_HEIGHT = 60;
constexpr int SUMMARY_LINE_COUNT = 3;

// Texts start 4 from a box's left and 1 below its top; icons 4 from the left and 2 below the top.
constexpr int TEXT_X = 4;
constexpr int TEXT_Y = 1;
constexpr int ICON_Y = 2;
// From an icon's right edge to the text after it.
constexpr int ICON_GAP = 2 + 4;
// From the rating text to its bar: the 98-pixel box then holds the 4 of its inset, a rating of
// four characters and the whole 64-pixel bar, so no star is cut off by the author box.
constexpr int RATING_BAR_GAP = 2;
constexpr int SUMMARY_X = 4;
constexpr int SUMMARY_Y = 2;

const Padding HIGHLIGHT_PADDING{1, 1, 1, 2};

// Only the font and text colour vary between single-line texts. The summary does not pass through
// here: fill_summary() applies the same two highlight colours by a character format.
SequenceTextStyle sequence_style(const QFont& font, const HexColour& foreground) {
    return SequenceTextStyle{.font = font,
                             .foreground = to_qcolor(foreground),
                             .highlight_foreground = to_qcolor(C::HIGHLIGHT_FORE),
                             .highlight_background = to_qcolor(C::HIGHLIGHT_BACK),
                             .highlight_padding = HIGHLIGHT_PADDING};
}

// The highlight indices for the date and the rating are applied to exactly this text, so any other
// formatting of the value would shift the highlights.
std::string property_text(TeaseProperty property, const Tease& tease) {
    return get_text_of_tease_property(get_value_of_tease_property(property, tease));
}

}  // namespace

// The background is created during member initialisation with a fill read from selected_ and with
// tag_, so both must be declared before it in the class. The canvas is used again on destruction
// and must outlive the card, as must the pool if one is given. Without a pool, the card makes its
// own summary widget.
TeaseCardPanel::TeaseCardPanel(CardThumbnailCache& thumbnails, int index, const TeaseMatch& tease_match, int left,
                               int top, int width, StyledCanvas& canvas, const TeaseCardFonts& fonts,
                               const TeaseCardImages& images, bool selected, SummaryTextPool* summary_texts)
    : canvas_(canvas),
      tease_match_(tease_match),
      fonts_(fonts),
      images_(images),
      summary_texts_(summary_texts),
      index_(index),
      tag_(QStringLiteral("card%1").arg(index)),
      left_(left),
      top_(top),
      selected_(selected),
      background_(canvas, left, top, RectangleExtent{.size = width}, RectangleExtent{.size = TeaseCardGeometry::HEIGHT},
                  0, CanvasRectangleOptions{.fill = background_fill(), .tag = tag_}) {
    make_thumbnail(thumbnails, fonts);

    const CanvasRectangle index_box =
        make_box(SMALL_COLUMN_X, FIRST_ROW_Y, SMALL_COLUMN_WIDTH, ROW_HEIGHT, to_qcolor(C::VALUE_INDEX_BACK));
    // Anchored by its top-right corner, so numbers of any length align at the right, 4 pixels
    // inside the box. The index counts from zero and is shown from one: card 0 reads "1". The
    // temporary object is not kept; the item is found again by its tag.
    CanvasPlainText(
        canvas_, index_box.bounds().right() - TEXT_X, index_box.bounds().top() + TEXT_Y, QString::number(index + 1),
        CanvasTextOptions{
            .font = fonts.normal, .fill = to_qcolor(C::VALUE_INDEX_FORE), .anchor = Anchor::NE, .tag = tag_});

    // Each stretching box is stored before its text is made, because the make functions read its
    // bounds, and resize() later moves its right edge.
    title_box_.emplace(make_stretching_box(WIDE_COLUMN_X, FIRST_ROW_Y, ROW_HEIGHT, to_qcolor(C::VALUE_TITLE_BACK)));
    make_title();

    const CanvasRectangle hits_box =
        make_box(SMALL_COLUMN_X, SECOND_ROW_Y, SMALL_COLUMN_WIDTH, ROW_HEIGHT, to_qcolor(C::VALUE_BACK));
    CanvasPlainText(
        canvas_, hits_box.bounds().right() - TEXT_X, hits_box.bounds().top() + TEXT_Y,
        QString::number(tease_match.get_match_count()),
        CanvasTextOptions{
            .font = fonts.normal, .fill = to_qcolor(C::VALUE_HITS_FORE), .anchor = Anchor::NE, .tag = tag_});

    const CanvasRectangle date_box = make_box(DATE_X, SECOND_ROW_Y, DATE_WIDTH, ROW_HEIGHT, to_qcolor(C::VALUE_BACK));
    CanvasSequenceText(canvas_,
                       Point{double(date_box.bounds().left() + TEXT_X), double(date_box.bounds().top() + TEXT_Y)},
                       property_text(TeaseProperty::DATE, tease_match.tease()), TextAlign::LEFT,
                       sequence_style(fonts.normal, C::VALUE_DATE_FORE),
                       get_list_of_metadata_indices(TeaseProperty::DATE, tease_match.list_of_field_matches()), tag_);

    make_rating(fonts, images);
    author_box_.emplace(make_stretching_box(AUTHOR_X, SECOND_ROW_Y, ROW_HEIGHT, to_qcolor(C::VALUE_BACK)));
    make_author();
    make_icons(images);
    make_summary();
    tags_box_.emplace(make_stretching_box(SMALL_COLUMN_X, TAGS_ROW_Y, ROW_HEIGHT, to_qcolor(C::VALUE_BACK)));
    make_tags();
    // Has to come last: the covers hide only what was drawn before them.
    cover_right_edge(width);
}

TeaseCardPanel::~TeaseCardPanel() {
    destroy();
}

CanvasRectangle TeaseCardPanel::make_box(int left_offset, int top_offset, int width, int height, const QColor& fill) {
    return CanvasRectangle(canvas_, left_ + left_offset, top_ + top_offset, RectangleExtent{.size = width},
                           RectangleExtent{.size = height}, 0, CanvasRectangleOptions{.fill = fill, .tag = tag_});
}

// With the card at x = 0 and a width of 400, the author box runs from 376 to 394. At a width of
// 300 the margin would put its end at 294, left of its start, so the result is 376 and the box has
// no width.
int TeaseCardPanel::stretching_box_right(int left_offset, int width) const {
    // A card narrower than its fixed columns leaves the box empty rather than turned inside out.
    return std::max(left_ + width - MARGIN, left_ + left_offset);
}

// Takes the card's width from the background, which therefore must exist already. On later width
// changes resize() computes the right edge itself.
CanvasRectangle TeaseCardPanel::make_stretching_box(int left_offset, int top_offset, int height, const QColor& fill) {
    return CanvasRectangle(canvas_, left_ + left_offset, top_ + top_offset,
                           RectangleExtent{.end = stretching_box_right(left_offset, background_.bounds().width())},
                           RectangleExtent{.size = height}, 0, CanvasRectangleOptions{.fill = fill, .tag = tag_});
}

// Hides texts that run past their boxes. One strip repeats the card's background over its right
// margin, the other repeats the canvas colour over the gap beyond the card. The first call creates
// both; later calls only shift them sideways, which keeps their place in the stacking order.
void TeaseCardPanel::cover_right_edge(int width) {
    const int right = left_ + width;
    if (!right_margin_) {
        right_margin_.emplace(canvas_, right - MARGIN, top_, RectangleExtent{.size = MARGIN},
                              RectangleExtent{.size = TeaseCardGeometry::HEIGHT}, 0,
                              CanvasRectangleOptions{.fill = background_fill(), .tag = tag_});
        right_gap_.emplace(canvas_, right, top_, RectangleExtent{.size = TeaseCardGeometry::PADDING},
                           RectangleExtent{.size = TeaseCardGeometry::HEIGHT}, 0,
                           CanvasRectangleOptions{.fill = canvas_.palette().color(QPalette::Window), .tag = tag_});
        return;
    }
    right_margin_->move_to(right - MARGIN, std::nullopt);
    right_gap_->move_to(right, std::nullopt);
}

void TeaseCardPanel::place_icon_centred(const QPixmap& icon, const Bounds& box) {
    canvas_.create_image(box.middle_x(), box.middle_y(), icon,
                         CanvasImageOptions{.anchor = Anchor::CENTER, .tag = tag_});
}

// The cache is asked for an image at the canvas's device pixel ratio, so that it is sharp on
// high-density screens. A null image means there is nothing to show, and the cache's placeholder
// text takes its place.
void TeaseCardPanel::make_thumbnail(CardThumbnailCache& thumbnails, const TeaseCardFonts& fonts) {
    const CanvasRectangle box = make_box(MARGIN, MARGIN, TeaseCardGeometry::THUMBNAIL_SIZE,
                                         TeaseCardGeometry::THUMBNAIL_SIZE, to_qcolor(C::THUMBNAIL_BACK));
    const CardThumbnail thumbnail = thumbnails.get(tease_match_.tease().thumbnail(), TeaseCardGeometry::THUMBNAIL_SIZE,
                                                   canvas_.devicePixelRatioF());
    if (!thumbnail.image.isNull()) {
        place_icon_centred(thumbnail.image, box.bounds());
        return;
    }
    CanvasPlainText(canvas_, box.bounds().middle_x(), box.bounds().middle_y(), thumbnail.placeholder,
                    CanvasTextOptions{.font = fonts.italic,
                                      .fill = to_qcolor(C::THUMBNAIL_TEXT_PLACEHOLDER_FORE),
                                      .anchor = Anchor::CENTER,
                                      .tag = tag_});
}

// Draws text from x onwards and returns its right edge, where the caller can continue. The new
// items are added to the line so that remake_cut_lines() can delete them. A line stays marked as
// cut once any of its pieces was.
int TeaseCardPanel::add_cut_text(CutLine& line, int x, int y, const Bounds& box, std::string_view text,
                                 const std::vector<Indices>& spans, const SequenceTextStyle& style) {
    // The pixels left in the box serve as the limit in code points: with a right edge of 394 and x
    // at 195, at most 199 are kept. When text is dropped, the highlight spans are limited to the
    // part kept, as they could otherwise point past its end.
    const VisibleText shown = visible_start(text, box.right() - x);
    const CanvasSequenceText drawn(canvas_, Point{double(x), double(y)}, shown.text, TextAlign::LEFT, style,
                                   shown.is_cut ? spans_within(spans, shown.code_point_count) : spans, tag_);
    line.items.insert(line.items.end(), drawn.widget_ids().begin(), drawn.widget_ids().end());
    line.is_cut = line.is_cut || shown.is_cut;
    return drawn.bounds().right();
}

void TeaseCardPanel::make_title() {
    const Bounds& box = title_box_->bounds();
    int x = box.left() + TEXT_X;
    if (tease_match_.tease().is_deleted()) {
        const WidgetId icon = canvas_.create_image(x, box.top() + ICON_Y, images_.deleted_tease,
                                                   CanvasImageOptions{.anchor = Anchor::NW, .tag = tag_});
        // The icon belongs to the line as well; left out, a remake would draw a second one over
        // it.
        title_.items.push_back(icon);
        // The text follows the icon's real right edge: an icon ending at 211 puts it at 217. If
        // the canvas reports no bounds for the icon, the box's right edge is used instead.
        x = canvas_.bbox(icon).value_or(box).right() + ICON_GAP;
    }
    add_cut_text(title_, x, box.top() + TEXT_Y, box, tease_match_.tease().title(),
                 get_list_of_metadata_indices(TeaseProperty::TITLE, tease_match_.list_of_field_matches()),
                 sequence_style(fonts_.normal, C::VALUE_TITLE_FORE));
}

void TeaseCardPanel::make_rating(const TeaseCardFonts& fonts, const TeaseCardImages& images) {
    const TeaseMatch& tease_match = tease_match_;
    const CanvasRectangle box = make_box(RATING_X, SECOND_ROW_Y, RATING_WIDTH, ROW_HEIGHT, to_qcolor(C::VALUE_BACK));
    const CanvasSequenceText text(
        canvas_, Point{double(box.bounds().left() + TEXT_X), double(box.bounds().top() + TEXT_Y)},
        property_text(TeaseProperty::RATING, tease_match.tease()), TextAlign::LEFT,
        sequence_style(fonts.normal, C::VALUE_RATING_FORE),
        get_list_of_metadata_indices(TeaseProperty::RATING, tease_match.list_of_field_matches()), tag_);

    // The filled bar up to the split, the hollow one after it: the bar reads as a fraction of five.
    const qreal ratio = images.rating_filled.devicePixelRatio();
    // Positions and the split are in logical pixels, whereas the pixmap is cut in physical ones.
    // At a ratio of 2, a 64-pixel bar split at 40 takes physical columns 0 to 80 from the filled
    // image and 80 to 128 from the hollow one, which is then placed 40 to the right of x.
    const int bar_width = qRound(images.rating_filled.deviceIndependentSize().width());
    const int split = rating_bar_split(bar_width, tease_match.tease().rating());
    const int x = text.bounds().right() + RATING_BAR_GAP;
    const int y = box.bounds().top() + ICON_Y;
    const auto part = [ratio](const QPixmap& image, int from, int to) {
        return image.copy(qRound(from * ratio), 0, qRound((to - from) * ratio), image.height());
    };
    // Both guards matter: QPixmap::copy() given an empty rectangle copies the whole image, so a
    // split of 0 would draw a full bar, and a split at the bar's end would add a whole hollow bar
    // after it.
    if (split > 0) canvas_.create_image(x, y, part(images.rating_filled, 0, split), CanvasImageOptions{.tag = tag_});
    if (split < bar_width) {
        const QPixmap hollow = part(images.rating_hollow, split, bar_width);
        canvas_.create_image(x + split, y, hollow, CanvasImageOptions{.tag = tag_});
    }
}

void TeaseCardPanel::make_author() {
    const Bounds& box = author_box_->bounds();
    const Author& author = tease_match_.tease().author();
    // Draws the icon, records it as part of the author line and returns the x at which the text
    // after it starts.
    const auto icon_then_text_x = [&](const QPixmap& icon) {
        const WidgetId id = canvas_.create_image(box.left() + TEXT_X, box.top() + ICON_Y, icon,
                                                 CanvasImageOptions{.anchor = Anchor::NW, .tag = tag_});
        author_.items.push_back(id);
        return canvas_.bbox(id).value_or(box).right() + ICON_GAP;
    };
    switch (author.status()) {
        case AuthorStatus::UNKNOWN: {
            const int x = icon_then_text_x(images_.unknown_author);
            // This fixed word is drawn whole and does not mark the line as cut, so widening the
            // card leaves it alone.
            const CanvasPlainText unknown(canvas_, x, box.top() + TEXT_Y, QStringLiteral("unknown"),
                                          CanvasTextOptions{.font = fonts_.italic,
                                                            .fill = to_qcolor(C::VALUE_AUTHOR_UNKNOWN_FORE),
                                                            .anchor = Anchor::NW,
                                                            .tag = tag_});
            author_.items.push_back(unknown.widget_id());
            return;
        }
        case AuthorStatus::GONE:
        case AuthorStatus::ACTIVE: {
            const int x =
                author.status() == AuthorStatus::GONE ? icon_then_text_x(images_.gone_author) : box.left() + TEXT_X;
            add_cut_text(author_, x, box.top() + TEXT_Y, box, author.name(),
                         get_list_of_metadata_indices(TeaseProperty::AUTHOR_NAME, tease_match_.list_of_field_matches()),
                         sequence_style(fonts_.normal, C::VALUE_AUTHOR_FORE));
            return;
        }
    }
}

void TeaseCardPanel::make_icons(const TeaseCardImages& images) {
    const Tease& tease = tease_match_.tease();
    const CanvasRectangle totm_box =
        make_box(SMALL_COLUMN_X, THIRD_ROW_Y, SMALL_COLUMN_WIDTH, TOTM_HEIGHT, to_qcolor(C::VALUE_BACK));
    // A tease that is neither winner nor nominee leaves the box empty; the box itself is drawn
    // regardless, to keep the column unbroken.
    if (tease.totm_status() == TotmStatus::WINNER) place_icon_centred(images.totm_winner, totm_box.bounds());
    if (tease.totm_status() == TotmStatus::NOMINEE) place_icon_centred(images.totm_nominee, totm_box.bounds());

    const CanvasRectangle type_box =
        make_box(SMALL_COLUMN_X, TYPE_ROW_Y, SMALL_COLUMN_WIDTH, TYPE_HEIGHT, to_qcolor(C::VALUE_BACK));
    // Starts at the regular icon, so a type without a case of its own would still show one.
    const QPixmap* type_icon = &images.regular;
    switch (tease.tease_type()) {
        case TeaseType::EOS:
            type_icon = &images.eos;
            break;
        case TeaseType::NYX:
            type_icon = &images.flash;
            break;
        case TeaseType::AUDIO:
            type_icon = &images.audio;
            break;
        case TeaseType::REGULAR:
            break;
    }
    place_icon_centred(*type_icon, type_box.bounds());
}

// The canvas is the Qt parent and so owns the widget. This runs only when there is no pool or the
// pool has none to spare, so whatever is set here must hold for every card that reuses the widget;
// what differs per card belongs in fill_summary().
StyledText* TeaseCardPanel::new_summary_text() {
    auto* text = new StyledText(StyledTextOptions{.style = std::string(Style::OnCard::SUMMARY_TEXT),
                                                  .height = SUMMARY_LINE_COUNT,
                                                  .wrap = TextWrap::WORD,
                                                  .disable_for_scrolling = true},
                                &canvas_);
    // On the card the text is exactly its three lines high, without frame or margin.
    text->setFrameShape(QFrame::NoFrame);
    // A QTextDocument has a margin by default, which would push the third line partly out of a
    // window sized for exactly three lines.
    text->document()->setDocumentMargin(0);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return text;
}

// The order is fixed: summary_width() reads the box, and fill_summary() does nothing until
// summary_text_ is set. The window is created last, at a height the widget computes for three
// lines.
void TeaseCardPanel::make_summary() {
    summary_box_.emplace(make_stretching_box(WIDE_COLUMN_X, THIRD_ROW_Y, SUMMARY_HEIGHT, to_qcolor(C::VALUE_BACK)));
    const Bounds& box = summary_box_->bounds();
    StyledText* text = summary_texts_ != nullptr ? summary_texts_->take() : nullptr;
    if (text == nullptr) text = new_summary_text();
    summary_text_ = text;
    fill_summary();
    summary_window_ = canvas_.create_window(box.left() + SUMMARY_X, box.top() + SUMMARY_Y, *text, summary_width(),
                                            text->height_for_lines(SUMMARY_LINE_COUNT));
}

void TeaseCardPanel::fill_summary() {
    if (!summary_text_) return;
    StyledText& text = *summary_text_;
    // A widget from the pool may still hold the summary of the card that used it before.
    text.clear();
    QTextCharFormat highlight;
    highlight.setForeground(to_qcolor(C::HIGHLIGHT_FORE));
    highlight.setBackground(to_qcolor(C::HIGHLIGHT_BACK));
    // Its lines show no more than a code point per pixel each: the rest is never laid out.
    const int width = summary_width();
    // For a card 600 wide at x = 0, the box spans 191 to 594, which leaves 395 pixels for text
    // after the insets, so up to 3 * 395 = 1185 code points are laid out.
    const VisibleText shown = visible_start(tease_match_.tease().summary(), SUMMARY_LINE_COUNT * width);
    const std::vector<Indices> spans =
        get_list_of_metadata_indices(TeaseProperty::SUMMARY, tease_match_.list_of_field_matches());
    add_highlighted_text(text, shown.text, shown.is_cut ? spans_within(spans, shown.code_point_count) : spans,
                         highlight);
    // Puts the view back at the first line, wherever filling left the cursor; with the scroll bars
    // off, the user would see no sign of a shifted view.
    text.moveCursor(QTextCursor::Start);
    // Remembers the width this cut was made for, or nothing if the whole summary is in the widget
    // and no width can call for more.
    summary_cut_width_ = shown.is_cut ? std::optional<int>(width) : std::nullopt;
}

// Draws the tags one after another, each starting where the last piece ended, with a separator
// before all but the first. The position counts along because highlights are looked up per tag. A
// tease without tags leaves the box empty.
void TeaseCardPanel::make_tags() {
    const Bounds& box = tags_box_->bounds();
    const int y = box.top() + TEXT_Y;
    const SequenceTextStyle style = sequence_style(fonts_.normal, C::VALUE_TAGS_FORE);
    int x = box.left() + TEXT_X;
    int position = 0;
    for (const std::string& tag : tease_match_.tease().list_of_tags()) {
        // Tags past the box would not show.
        if (x >= box.right() || tags_.is_cut) {
            // Dropping whole tags counts as a cut too, even if each tag drawn is complete;
            // otherwise a wider card would not bring the missing ones back.
            tags_.is_cut = true;
            return;
        }
        if (position > 0) {
            const CanvasPlainText separator(
                canvas_, x, y, QStringLiteral(", "),
                CanvasTextOptions{.font = fonts_.normal, .fill = style.foreground, .anchor = Anchor::NW, .tag = tag_});
            tags_.items.push_back(separator.widget_id());
            x = separator.bounds().right();
        }
        x = add_cut_text(tags_, x, y, box, tag,
                         get_list_of_indexed_metadata_indices(TeaseProperty::LIST_OF_TAGS, position,
                                                              tease_match_.list_of_field_matches()),
                         style);
        ++position;
    }
}

// Redraws the single-line texts that were cut, now that there is more room. Lines drawn in full
// are left as they are. The boxes must already have their new right edges, since the make
// functions measure against them.
void TeaseCardPanel::remake_cut_lines(int width) {
    bool remade = false;
    const auto remake = [&](CutLine& line, void (TeaseCardPanel::*make)()) {
        if (!line.is_cut) return;
        for (const WidgetId id : line.items) canvas_.delete_item(id);
        // Needed before the remake: the make functions append to the line, so old ids would
        // linger, and make_tags() returns before drawing anything if the line is still marked as
        // cut.
        line = CutLine{};
        (this->*make)();
        remade = true;
    };
    remake(title_, &TeaseCardPanel::make_title);
    remake(author_, &TeaseCardPanel::make_author);
    remake(tags_, &TeaseCardPanel::make_tags);
    if (!remade) return;
    // The new texts lie above the covers of the right edge: lay new covers over them.
    canvas_.delete_item(right_margin_->widget_id());
    // The ids are read from the cover objects, so the items are deleted before the objects are
    // reset. The reset then makes cover_right_edge() create new covers on top instead of moving
    // old ones.
    canvas_.delete_item(right_gap_->widget_id());
    right_margin_.reset();
    right_gap_.reset();
    cover_right_edge(width);
}

Bounds TeaseCardPanel::summary_bounds() const {
    return canvas_.bbox(summary_window_).value_or(Bounds::empty());
}

// Adapts the card to a new width without rebuilding it. Fixed boxes stay put, and the left edges
// of the stretching ones do too. On narrowing, the texts keep what they hold and the covers move
// over them; on widening, the cut texts are drawn anew with more.
void TeaseCardPanel::resize(int width) {
    if (destroyed_) return;
    // Read before the background is resized, because afterwards the old width is gone and widening
    // could not be told from narrowing.
    const int old_width = background_.bounds().width();
    background_.resize(width, std::nullopt);
    for (std::optional<CanvasRectangle>* box : {&title_box_, &author_box_, &summary_box_, &tags_box_}) {
        const int left_offset = (*box)->bounds().left() - left_;
        (*box)->change(std::nullopt, std::nullopt, stretching_box_right(left_offset, width), std::nullopt);
    }
    // Follows the loop because summary_width() reads the box just changed. The height is passed on
    // as it is, since the line count does not depend on the width.
    canvas_.set_window_size(summary_window_, summary_width(), summary_bounds().height());
    cover_right_edge(width);
    if (width <= old_width) return;
    remake_cut_lines(width);
    // Compares with the width of the last cut, not with the previous width. A summary cut at 395,
    // narrowed to 300 and widened to 350 still holds enough text, so it is not laid out again.
    if (summary_cut_width_ && summary_width() > *summary_cut_width_) fill_summary();
}

// Subtracts the inset on both sides. An empty box would give -8, so the result stops at 0, which
// also keeps the limit in fill_summary() from going negative.
int TeaseCardPanel::summary_width() const {
    return std::max(summary_box_->bounds().width() - 2 * SUMMARY_X, 0);
}

QColor TeaseCardPanel::background_fill() const {
    return to_qcolor(selected_ ? C::SELECTED_BACK : C::NORMAL_BACK);
}

void TeaseCardPanel::select() {
    set_selected(true);
}

void TeaseCardPanel::deselect() {
    set_selected(false);
}

// The right margin cover lies over the background and has to change colour with it, or a strip of
// the old colour would remain. After destroy() only the flag changes, as the items no longer
// exist.
void TeaseCardPanel::set_selected(bool selected) {
    selected_ = selected;
    if (destroyed_) return;
    background_.set_fill(background_fill());
    right_margin_->set_fill(background_fill());
}

// Can be called more than once; the destructor calls it as well, and the flag makes later calls do
// nothing.
void TeaseCardPanel::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    canvas_.delete_with_tag(tag_);
    // The summary window was created without the tag, so it is dealt with separately. If the
    // canvas releases the widget, it goes back to the pool for another card; with no pool, no
    // widget or a failed release, the window item is deleted instead.
    if (summary_texts_ != nullptr && summary_text_ && canvas_.release_window(summary_window_) != nullptr) {
        summary_texts_->give_back(*summary_text_);
        return;
    }
    canvas_.delete_item(summary_window_);
}

}  // namespace torvix
