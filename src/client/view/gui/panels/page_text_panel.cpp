/*
 * Builds one page's block out of canvas items and keeps them aligned as its text, width and
 * position change. Sizes flow outwards: the text layout gives a height, place_text() sizes the
 * text background and the painted item from it, and the outer background ends just below them.
 * Whatever alters the text or its width goes through the same steps: lay out the band in view,
 * then fit_text_height(), which tells the owner only of a real change. The changing methods do
 * nothing once destroy() has removed the items, apart from recording the selection.
 */
#include "client/view/gui/panels/page_text_panel.hpp"

#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <string>

#include "client/query/match_indices.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_filling.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

using Colours = Colour::TextMatchesPanel;

// Offsets of the items from the panel's edges and from each other.
constexpr int INSET = 6;
constexpr int PAGE_NAME_HEIGHT = 20;
constexpr int PAGE_NAME_TEXT_X = 4;
constexpr int PAGE_NAME_TEXT_Y = 1;
constexpr int PAGE_NAME_GAP = 2;
constexpr int TEXT_X = 4;
constexpr int TEXT_EXTRA_HEIGHT = 4;

QTextCharFormat format_of(const HexColour& foreground, const HexColour& background) {
    QTextCharFormat format;
    format.setForeground(to_qcolor(foreground));
    format.setBackground(to_qcolor(background));
    return format;
}

// Built on first use and shared by all panels, as is the ellipsis format.
const QTextCharFormat& highlight_format() {
    static const QTextCharFormat format = format_of(Colours::HIGHLIGHT_FORE, Colours::HIGHLIGHT_BACK);
    return format;
}

const QTextCharFormat& ellipsis_format() {
    static const QTextCharFormat format = format_of(Colours::ELLIPSIS_FORE, Colours::ELLIPSIS_BACK);
    return format;
}

// The page text looks like a card's summary: read from that style.
QColor summary_text_colour(StyleAttribute attribute, const HexColour& fallback) {
    const QColor colour = theme_style_colour(Style::OnCard::SUMMARY_TEXT, attribute);
    return colour.isValid() ? colour : to_qcolor(fallback);
}

// A style without a font, or whose value holds another type, falls back to Font::NORMAL.
QFont summary_text_font() {
    const std::optional<StyleValue> value =
        theme_style_registry().lookup(Style::OnCard::SUMMARY_TEXT, StyleAttribute::FONT);
    const auto* font = value ? std::get_if<FontSpec>(&*value) : nullptr;
    return to_qfont(font != nullptr ? *font : Font::NORMAL);
}

// Positions of the formats in the text layout.
constexpr int HIGHLIGHT = 0;
// These numbers index the formats given to text_ in the constructor, highlight first and ellipsis
// second; the two orders must change together.
constexpr int ELLIPSIS = 1;

// A panel 100 wide leaves 100 - 2 * 6 = 88 for the backgrounds; one narrower than the insets gives
// 0, not a negative width.
int inner_width(int width) {
    return std::max(width - 2 * INSET, 0);
}

// From 88 the side gaps leave 88 - 2 * 4 = 80. The minimum of 1 keeps the wrapping width positive
// in a very narrow panel.
int text_width(int width) {
    return std::max(inner_width(width) - 2 * TEXT_X, 1);
}

}  // namespace

PageTextPanel::PageTextPanel(int position, const TeasePage& tease_page, const ListOfFieldMatches& list_of_field_matches,
                             bool abbreviate_text, bool show_page_ref, StyledCanvas& canvas, int left, int top,
                             int width, const QFont& normal_font, HeightChangedCallback on_height_changed)
    : position_(position),
      tease_page_(tease_page),
      spans_(get_matching_indices_for_page(tease_page, list_of_field_matches)),
      abbreviate_text_(abbreviate_text),
      canvas_(canvas),
      normal_font_(normal_font),
      on_height_changed_(std::move(on_height_changed)),
      tag_(QStringLiteral("page%1").arg(position)),
      background_(canvas, left, top, RectangleExtent{.size = width}, RectangleExtent{.size = 0}, 0,
                  {.fill = to_qcolor(Colours::NORMAL_BACK), .tag = tag_}),
      text_background_(canvas, left + INSET, top + INSET, RectangleExtent{.size = inner_width(width)},
                       RectangleExtent{.size = TEXT_EXTRA_HEIGHT}, 0,
                       {.fill = to_qcolor(Colours::VALUE_TEXT_BACK), .tag = tag_}),
      text_foreground_(summary_text_colour(StyleAttribute::FOREGROUND, BaseColour::VALUE_FORE)),
      text_fill_(summary_text_colour(StyleAttribute::BACKGROUND, BaseColour::VALUE_BACK)),
      text_(summary_text_font(), {highlight_format(), ellipsis_format()}) {
    // Comes before the text item is made, so that text_top below already allows for the bar.
    if (show_page_ref) set_show_page_ref(true);
    text_.set_width(text_width(width));
    const int text_left = text_background_.bounds().left() + TEXT_X;
    const int text_top = text_background_.bounds().top();
    // The painter callback keeps a pointer to this panel, so the item must not outlive it; the
    // destructor deletes it.
    text_item_ = canvas_.create_painted(
        Bounds(text_left, text_top, text_left + text_width(width), text_top),
        [this](QPainter& painter, const QRect& area) { paint_text(painter, area); }, tag_);
    // Gives the items a consistent size before any text is laid out: without the bar, the panel is
    // 6 + 4 + 6 = 16 high.
    place_text(0);
    fill_text();
    lay_out_view_band();
    // This can call on_height_changed while the constructor is still running, so the callback
    // cannot count on the owner already holding the panel.
    fit_text_height();
}

PageTextPanel::~PageTextPanel() {
    destroy();
}

Bounds PageTextPanel::text_bounds() const {
    return canvas_.bbox(text_item_).value_or(Bounds::empty());
}

std::optional<Bounds> PageTextPanel::page_name_background_bounds() const {
    if (!name_background_) return std::nullopt;
    return name_background_->bounds();
}

// Without the bar the text background starts 6 below the panel's top; with it, 6 + 20 + 2 = 28.
int PageTextPanel::text_background_top() const {
    return top() + INSET + (name_background_ ? PAGE_NAME_HEIGHT + PAGE_NAME_GAP : 0);
}

// Hands the text and its format spans to the layout. Spans are byte offsets into the text shown:
// the page's own text when it is whole, the newly built string when it is abbreviated.
void PageTextPanel::fill_text() {
    std::vector<FormatSpan> spans;
    const std::string_view page_text = tease_page_.text();
    if (!abbreviate_text_) {
        // The page's own text, only its matches marked. The runs are walked no further than the
        // last match: the rest of a long page is plain.
        std::string_view spanned = page_text;
        // The cut applies only when no span is a whole match; otherwise the runs are walked over
        // the full text.
        if (!spans_.empty() &&
            std::none_of(spans_.begin(), spans_.end(), [](const Indices& s) { return s.is_whole_match(); })) {
            const int last_end = std::max_element(spans_.begin(), spans_.end(), [](const Indices& a, const Indices& b) {
                                     return a.end_index < b.end_index;
                                 })->end_index;
            // Span ends count code points, while substr() wants bytes: in "éab", an end of 2
            // becomes byte 3, because é takes two bytes. The lower limit of 0 stops a negative end
            // from turning into a huge unsigned number.
            spanned = page_text.substr(
                0, byte_offset_of_code_point(page_text, static_cast<std::size_t>(std::max(last_end, 0))));
        }
        for_each_highlighted_run(spanned, spans_, [&](std::string_view run, FilledRunKind kind) {
            if (kind != FilledRunKind::HIGHLIGHT) return;
            // The run is a view into the page's text, so the distance between the two pointers is
            // its byte offset.
            const auto begin = static_cast<std::size_t>(run.data() - page_text.data());
            spans.push_back(FormatSpan{.begin = begin, .end = begin + run.size(), .format = HIGHLIGHT});
        });
        text_.set_text(page_text, std::move(spans));
        return;
    }
    std::string shown;
    for_each_abbreviated_run(page_text, spans_, MAX_ELLIPSIS_WIDTH, [&](std::string_view run, FilledRunKind kind) {
        // Taken before the run is appended, since the offsets refer to the shortened text: a
        // 5-byte highlight added after 10 bytes gets the span 10 to 15.
        const std::size_t begin = shown.size();
        shown += run;
        if (kind == FilledRunKind::PLAIN) return;
        spans.push_back(FormatSpan{
            .begin = begin, .end = shown.size(), .format = kind == FilledRunKind::HIGHLIGHT ? HIGHLIGHT : ELLIPSIS});
    });
    // The shortened text is a local string, so the layout takes it over; the page's own text above
    // lives on outside the panel.
    text_.set_owned_text(std::move(shown), std::move(spans));
}

// Turns the canvas view into coordinates of the text. With the view at 500 to 900 and the text
// starting at 300, the band is 200 to 600; for text below the view, both ends are negative.
void PageTextPanel::lay_out_view_band() {
    const Bounds view = canvas_.view_bounds();
    const int text_top = text_bounds().top();
    text_.lay_out(view.top() - text_top, view.bottom() - text_top);
}

bool PageTextPanel::lay_out_text_in_view() {
    if (destroyed_) return false;
    const int before = text_height_;
    lay_out_view_band();
    fit_text_height();
    return text_height_ != before;
}

// The items are resized before the callback runs, so the owner reads the new bounds from it. An
// unchanged height reports nothing.
void PageTextPanel::fit_text_height() {
    const int height = text_.height();
    if (height == text_height_) return;
    place_text(height);
    if (on_height_changed_) on_height_changed_(position_);
}

// The text background is resized first, because the painted item and the panel's bottom are both
// derived from its bounds. A text height of 100 gives a background of 104 and a painted item of
// 100.
void PageTextPanel::place_text(int text_height) {
    text_height_ = text_height;
    text_background_.resize(std::nullopt, text_height + TEXT_EXTRA_HEIGHT);
    const Bounds& back = text_background_.bounds();
    const int left = back.left() + TEXT_X;
    canvas_.set_painted_bounds(text_item_, Bounds(left, back.top(), left + text_width(background_.bounds().width()),
                                                  back.top() + text_height));
    background_.change(std::nullopt, std::nullopt, std::nullopt, text_background_.bounds().bottom() + INSET);
}

void PageTextPanel::paint_text(QPainter& painter, const QRect& area) const {
    painter.fillRect(area, text_fill_);
    painter.setPen(text_foreground_);
    text_.draw(painter, area);
}

void PageTextPanel::set_top(int top) {
    // Computed before anything moves, since top() reads the background that is moved next. A move
    // reports no height change, so a height callback can use it to restack panels.
    const int dy = top - this->top();
    if (dy == 0 || destroyed_) return;
    background_.move_to(std::nullopt, top);
    if (name_background_) {
        name_background_->move_to(std::nullopt, top + INSET);
        name_text_->move_to(std::nullopt, top + INSET + PAGE_NAME_TEXT_Y);
    }
    text_background_.move_to(std::nullopt, text_background_.bounds().top() + dy);
    canvas_.move_item(text_item_, 0, dy);
}

void PageTextPanel::set_width(int width) {
    if (width == background_.bounds().width() || destroyed_) return;
    // Must precede place_text(), which takes the text's width from this background.
    background_.resize(width, std::nullopt);
    if (name_background_) name_background_->resize(inner_width(width), std::nullopt);
    text_background_.resize(inner_width(width), std::nullopt);
    text_.set_width(text_width(width));
    // Called with the old height to give the painted item its new width: fit_text_height() returns
    // early when rewrapping leaves the height as it was.
    place_text(text_height_);
    lay_out_view_band();
    fit_text_height();
}

// The spans found at construction serve both modes, so switching rebuilds the text without
// matching again.
void PageTextPanel::set_abbreviate_text(bool abbreviate_text) {
    if (abbreviate_text == abbreviate_text_ || destroyed_) return;
    abbreviate_text_ = abbreviate_text;
    fill_text();
    lay_out_view_band();
    fit_text_height();
}

void PageTextPanel::set_show_page_ref(bool show_page_ref) {
    if (show_page_ref == shows_page_ref() || destroyed_) return;
    const Bounds& panel = background_.bounds();
    if (show_page_ref) {
        name_background_ = std::make_unique<CanvasRectangle>(
            canvas_, panel.left() + INSET, panel.top() + INSET, RectangleExtent{.size = inner_width(panel.width())},
            RectangleExtent{.size = PAGE_NAME_HEIGHT}, 0,
            CanvasRectangleOptions{.fill = to_qcolor(Colours::VALUE_PAGE_BACK), .tag = tag_});
        name_text_ = std::make_unique<CanvasPlainText>(
            canvas_, panel.left() + INSET + PAGE_NAME_TEXT_X, panel.top() + INSET + PAGE_NAME_TEXT_Y,
            to_qstring(tease_page_.page_ref()),
            CanvasTextOptions{.font = normal_font_, .fill = to_qcolor(Colours::VALUE_PAGE_FORE), .tag = tag_});
    } else {
        name_text_->destroy();
        canvas_.delete_item(name_background_->widget_id());
        // Clearing the pointers is what makes text_background_top() below leave out the bar.
        name_text_.reset();
        name_background_.reset();
    }
    // Showing the bar shifts the text by 28 - 6 = 22, hiding it by -22. The shift is kept for the
    // text item, which moves separately.
    const int dy = text_background_top() - text_background_.bounds().top();
    text_background_.move_to(std::nullopt, text_background_top());
    background_.change(std::nullopt, std::nullopt, std::nullopt, text_background_.bounds().bottom() + INSET);
    // While the panel is being built, the text is yet to be placed and its height to be told.
    if (text_item_ == 0) return;
    canvas_.move_item(text_item_, 0, dy);
    // The panel grew or shrank although the text height did not, so fit_text_height() would not
    // notice; the owner is told directly.
    if (on_height_changed_) on_height_changed_(position_);
}

void PageTextPanel::select() {
    selected_ = true;
    if (!destroyed_) background_.set_fill(to_qcolor(Colours::SELECTED_BACK));
}

void PageTextPanel::deselect() {
    selected_ = false;
    if (!destroyed_) background_.set_fill(to_qcolor(Colours::NORMAL_BACK));
}

// The flag makes a second call harmless, including the one from the destructor after an explicit
// destroy().
void PageTextPanel::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    canvas_.delete_item(background_.widget_id());
    if (name_text_) name_text_->destroy();
    if (name_background_) canvas_.delete_item(name_background_->widget_id());
    canvas_.delete_item(text_background_.widget_id());
    canvas_.delete_item(text_item_);
}

}  // namespace torvix
