/*
 * Shows the matches as a scrolling column of cards, of which only those at least partly in view
 * exist as objects. A new list, a resize and scrolling all lead to refresh(), which compares the
 * rows in view with card_range_ and drops or makes the difference. The selection lives in a shared
 * value; drawn_selection_ is what the cards show at the moment and is what a newly made card goes
 * by. Pointer, wheel and key events arrive through an event filter on the canvas.
 */
#include "client/view/gui/panels/tease_card_list_panel.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_fonts.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"

namespace torvix {

// The destructor still uses the list and selection values, so both must outlive the panel. The
// card images are rendered here for the current pixel ratio and handed to each card.
TeaseCardListPanel::TeaseCardListPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                                       IValueDatum<std::optional<int>>& selected_tease_index,
                                       const ThumbnailDatabase& thumbnail_database, OpenTeaseCommand open_tease_command,
                                       PopupTeaseMenuCallback popup_tease_menu_callback,
                                       CopyTeaseCommand copy_tease_command)
    : StyledFrame(std::string(Style::Generic::PANEL_FRAME), parent),
      list_of_tease_matches_(list_of_tease_matches),
      selected_tease_index_(selected_tease_index),
      thumbnails_(thumbnail_database),
      open_tease_command_(std::move(open_tease_command)),
      popup_tease_menu_callback_(std::move(popup_tease_menu_callback)),
      copy_tease_command_(std::move(copy_tease_command)),
      fonts_{to_qfont(Font::NORMAL), to_qfont(Font::ITALIC)},
      banner_font_(to_qfont(Font::BANNER)),
      images_(TeaseCardImages::render(devicePixelRatioF())) {
    setObjectName("card_list_panel");
    scrollable_canvas_ = new ScrollableCanvas([this](const Size& size) { on_canvas_resized(size); },
                                              std::string(Style::Generic::FRAME), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollable_canvas_);
    // The keys move the selection here rather than scroll the canvas.
    scrollable_canvas_->accept_focus(false);
    // Installed after the scrollable canvas's own filter, so it sees the canvas's events first.
    canvas().installEventFilter(this);

    // An interval of 0 fires once the event loop has dealt with the events already waiting, so
    // many scroll bar moves end in one refresh.
    idle_refresh_.setSingleShot(true);
    idle_refresh_.setInterval(0);
    connect(&idle_refresh_, &QTimer::timeout, this, [this] { refresh(); });
    connect(&scrollable_canvas_->scroll_bar(), &QScrollBar::valueChanged, this, [this] { on_scroll_bar_moved(); });

    list_listener_ = make_new_value_listener<TeaseMatchList>(
        [this](const TeaseMatchList& list_of_matches) { on_list_changed(list_of_matches); });
    selection_listener_ = make_new_value_listener<std::optional<int>>(
        [this](const std::optional<int>& index) { on_selection_changed(index); });
    // Added after the canvas and the timer are set up, because the callbacks use both.
    list_of_tease_matches_.add_new_value_listener(list_listener_, true);
    selected_tease_index_.add_new_value_listener(selection_listener_, true);
}

// The listeners go first, so that no change of a value reaches a panel half torn down. Cards and
// banner follow while the canvas, a child widget, still exists.
TeaseCardListPanel::~TeaseCardListPanel() {
    list_of_tease_matches_.remove_listener(list_listener_);
    selected_tease_index_.remove_listener(selection_listener_);
    destroy_all_cards();
    remove_banner();
}

StyledCanvas& TeaseCardListPanel::canvas() const {
    return scrollable_canvas_->canvas();
}

// Null for a card out of view, even if the list has a match at that index.
const TeaseCardPanel* TeaseCardListPanel::card(int index) const {
    const auto found = cards_.find(index);
    return found == cards_.end() ? nullptr : found->second.get();
}

std::optional<QString> TeaseCardListPanel::banner_text() const {
    if (!banner_) return std::nullopt;
    return to_qstring(BANNER_NO_MATCHING_TEASES);
}

// Without a list the count is 0, which also brings up the banner.
int TeaseCardListPanel::card_count() const {
    return current_list_ ? static_cast<int>(current_list_->size()) : 0;
}

// The list must be stored first, since card_count() reads it for the content height. The old cards
// have to go before refresh(), which would otherwise keep those whose index is in view both before
// and after, with the old list's matches.
void TeaseCardListPanel::on_list_changed(const TeaseMatchList& list_of_tease_matches) {
    current_list_ = list_of_tease_matches;
    scrollable_canvas_->set_content_height(card_count() * TeaseCardGeometry::ROW_HEIGHT);
    scrollable_canvas_->reset_scroll();
    // Also drops a refresh that the scroll bar scheduled for the old list.
    destroy_all_cards();
    refresh();
}

// The range must be emptied along with the cards: with bottom at −1, each index of the next range
// counts as new in refresh().
void TeaseCardListPanel::destroy_all_cards() {
    idle_refresh_.stop();
    cards_.clear();
    card_range_ = CardRange{};
}

// Going from rows 2 to 6 to rows 4 to 8 drops cards 2 and 3, keeps 4 to 6 and makes 7 and 8. After
// a jump to rows 20 to 24 no card is kept. The banner is made anew each time, which centres it on
// the current width.
void TeaseCardListPanel::refresh() {
    idle_refresh_.stop();
    remove_banner();
    show_banner_if_empty();

    const Bounds view = canvas().view_bounds();
    const CardRange old_range = card_range_;
    // The bounds end one past the last visible pixel row, whereas card_rows_in_view() wants that
    // row itself.
    const CardRange new_range = card_rows_in_view(view.top(), view.bottom() - 1, card_count());
    // The cards that left go first, so that the new ones can reuse their summary texts.
    for (int index = old_range.top; index <= old_range.bottom; ++index) {
        if (!new_range.contains(index)) cards_.erase(index);
    }
    // Below the old bottom first, then above the old top.
    for (int index = new_range.top; index <= new_range.bottom; ++index) {
        if (index > old_range.bottom) make_card(index);
    }
    for (int index = new_range.top; index <= new_range.bottom; ++index) {
        if (index < old_range.top) make_card(index);
    }
    card_range_ = new_range;
}

// The index must lie within the current list, which the capped range in refresh() ensures. Card 3
// starts at 3 × 148 + 4 = 448, and its width leaves a padding of 4 on both sides.
void TeaseCardListPanel::make_card(int index) {
    const int top = index * TeaseCardGeometry::ROW_HEIGHT + TeaseCardGeometry::PADDING;
    const int width = canvas().width() - 2 * TeaseCardGeometry::PADDING;
    cards_[index] = std::make_unique<TeaseCardPanel>(
        thumbnails_, index, (*current_list_)[static_cast<std::size_t>(index)], TeaseCardGeometry::PADDING, top, width,
        canvas(), fonts_, images_, drawn_selection_ == index, &summary_texts_);
}

void TeaseCardListPanel::show_banner_if_empty() {
    if (card_count() > 0) return;
    banner_ =
        canvas().create_text(canvas().width() / 2, TeaseCardGeometry::PADDING, to_qstring(BANNER_NO_MATCHING_TEASES),
                             CanvasTextOptions{.font = banner_font_,
                                               .fill = to_qcolor(Colour::CardPanel::BANNER_FORE),
                                               .anchor = Anchor::N,
                                               .tag = QStringLiteral("banner"),
                                               .justify = Qt::AlignHCenter});
}

void TeaseCardListPanel::remove_banner() {
    if (banner_) canvas().delete_item(*banner_);
    banner_.reset();
}

// Existing cards are refitted only when the width changes. A change of height alone can still
// bring other rows into view, hence the refresh in both cases.
void TeaseCardListPanel::on_canvas_resized(const Size& size) {
    if (last_canvas_size_ == size) return;
    const bool width_changed = !last_canvas_size_ || last_canvas_size_->width != size.width;
    last_canvas_size_ = size;
    if (width_changed) {
        for (const auto& [index, card] : cards_) card->resize(size.width - 2 * TeaseCardGeometry::PADDING);
    }
    refresh();
}

void TeaseCardListPanel::on_scroll_bar_moved() {
    // Dragging the bar makes cards once per idle turn, not once per motion event; a wheel turn
    // refreshes at once by itself.
    if (!scrolling_at_once_ && !idle_refresh_.isActive()) idle_refresh_.start();
}

// Touches only cards that exist; a selected card out of view gets its highlight from make_card()
// when it is scrolled in. The early return lets a caller draw the selection before setting the
// shared value, as the listener then finds it already drawn.
void TeaseCardListPanel::draw_selection(std::optional<int> index) {
    if (index == drawn_selection_) return;
    if (drawn_selection_) {
        if (const auto found = cards_.find(*drawn_selection_); found != cards_.end()) found->second->deselect();
    }
    if (index) {
        if (const auto found = cards_.find(*index); found != cards_.end()) found->second->select();
    }
    drawn_selection_ = index;
}

void TeaseCardListPanel::on_selection_changed(const std::optional<int>& index) {
    draw_selection(index);
    if (index) centre_if_not_fully_in_view(*index);
}

// Leaves the scroll position alone when the whole card is visible, so selecting within the view
// doesn't make the list jump.
void TeaseCardListPanel::centre_if_not_fully_in_view(int index) {
    const Bounds view = canvas().view_bounds();
    if (card_rows_fully_in_view(view.top(), view.bottom() - 1).contains(index)) return;
    const int scrollable_height = card_count() * TeaseCardGeometry::ROW_HEIGHT;
    // For card 10 of 100 in a view 592 high the fraction is 0.085 of 14800, so the view starts at
    // 1258 and its middle, 1554, is the middle of the card's row.
    const double fraction = centring_scroll_fraction(index, canvas().height(), card_count());
    // The scroll bar keeps the view inside the content; its move schedules the idle refresh.
    scrollable_canvas_->scroll_bar().setValue(static_cast<int>(std::lround(fraction * scrollable_height)));
}

std::optional<int> TeaseCardListPanel::card_index_at_event(const QMouseEvent& event) const {
    const QPoint content = canvas().to_content(event.position().toPoint());
    return card_index_at(content.y(), card_count());
}

// The card is selected before its menu opens, so a right or middle click also moves the selection.
// A press below the last card is consumed without clearing the selection; other buttons are passed
// on.
bool TeaseCardListPanel::on_mouse_press(const QMouseEvent& event) {
    const bool popup = event.button() == Qt::MiddleButton || event.button() == Qt::RightButton;
    if (event.button() != Qt::LeftButton && !popup) return false;
    const std::optional<int> index = card_index_at_event(event);
    if (!index) return true;
    draw_selection(index);
    selected_tease_index_.set(index);
    if (popup) popup_menu(*index, event.globalPosition().toPoint());
    return true;
}

// The index isn't checked here, so callers must pass one that lies within the current list.
void TeaseCardListPanel::popup_menu(int index, QPoint screen_position) {
    if (!popup_tease_menu_callback_) return;
    // The menu may outlive a change of the list: keep this list's matches alive meanwhile.
    const TeaseMatchList list = current_list_;
    popup_tease_menu_callback_(&canvas(), screen_position.x(), screen_position.y(),
                               (*list)[static_cast<std::size_t>(index)], PopupOrigin::TEASE_CARD);
}

bool TeaseCardListPanel::on_double_click(const QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return false;
    const std::optional<int> index = card_index_at_event(event);
    if (!index) return true;
    // This copy keeps the matches alive during the call, even if the command leads to a new list.
    const TeaseMatchList list = current_list_;
    if (open_tease_command_) open_tease_command_((*list)[static_cast<std::size_t>(*index)].tease());
    return true;
}

// The flag keeps on_scroll_bar_moved() from starting the idle timer, as the refresh follows right
// here. If nothing was scrolled, the event is passed on.
bool TeaseCardListPanel::on_wheel(const QWheelEvent& event) {
    scrolling_at_once_ = true;
    const bool scrolled = scrollable_canvas_->scroll_by_wheel(event);
    scrolling_at_once_ = false;
    if (!scrolled) return false;
    refresh();
    return true;
}

bool TeaseCardListPanel::on_key_press(const QKeyEvent& event) {
    const std::optional<ListKeyCommand> command = list_key_command(event);
    if (!command) return false;
    on_key_command(*command);
    return true;
}

void TeaseCardListPanel::on_key_command(ListKeyCommand command) {
    const int count = card_count();
    std::optional<int> selected = drawn_selection_;
    // The drawn selection may come from a longer list, so an index past the end counts as no
    // selection.
    if (selected && *selected >= count) selected.reset();
    if (is_move(command)) {
        const Bounds view = canvas().view_bounds();
        const CardRange in_view = card_rows_fully_in_view(view.top(), view.bottom() - 1);
        // Whole rows per view: a canvas 600 high gives 600 / 148 = 4.
        const int page = canvas().height() / TeaseCardGeometry::ROW_HEIGHT;
        const std::optional<int> index = moved_selection(command, selected, count, page, in_view.top);
        if (!index) return;
        // Scrolling must come before the shared value is set: on_selection_changed() then finds
        // the card in view and doesn't centre it, so the keys scroll no further than needed.
        scroll_into_view(*index);
        draw_selection(index);
        selected_tease_index_.set(index);
        return;
    }
    // The remaining commands act on a selected card and do nothing without one.
    if (!selected) return;
    const TeaseMatchList list = current_list_;
    const TeaseMatch& match = (*list)[static_cast<std::size_t>(*selected)];
    switch (command) {
        case ListKeyCommand::OPEN:
            if (open_tease_command_) open_tease_command_(match.tease());
            break;
        case ListKeyCommand::MENU: {
            // The menu opens over the card's left part, as near to it as a pointer would be.
            scroll_into_view(*selected);
            // Read after the scroll, because the offset may have changed. For card 2 the middle is
            // 2 × 148 + 74 = 370, which at an offset of 200 is 170 in the canvas; x is 4 + 64 =
            // 68.
            const int middle = *selected * TeaseCardGeometry::ROW_HEIGHT + TeaseCardGeometry::ROW_HEIGHT / 2;
            const QPoint at(TeaseCardGeometry::PADDING + TeaseCardGeometry::THUMBNAIL_SIZE / 2,
                            middle - canvas().y_offset());
            popup_menu(*selected, canvas().mapToGlobal(at));
            break;
        }
        case ListKeyCommand::COPY:
            if (copy_tease_command_) copy_tease_command_(match, PopupOrigin::TEASE_CARD);
            break;
        default:
            break;
    }
}

// Brings in the whole row, padding included. The cards are refreshed before returning, so a caller
// can draw the selection on the card at once.
void TeaseCardListPanel::scroll_into_view(int index) {
    const int row_top = index * TeaseCardGeometry::ROW_HEIGHT;
    const int top =
        view_top_showing(row_top, row_top + TeaseCardGeometry::ROW_HEIGHT, canvas().y_offset(), canvas().height());
    scrolling_at_once_ = true;
    scrollable_canvas_->scroll_bar().setValue(top);
    scrolling_at_once_ = false;
    refresh();
}

// Returning true ends the event here; false lets it go on to the canvas and its other filters.
bool TeaseCardListPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &canvas()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                return on_mouse_press(static_cast<QMouseEvent&>(*event));
            case QEvent::MouseButtonDblClick:
                return on_double_click(static_cast<QMouseEvent&>(*event));
            case QEvent::Wheel:
                return on_wheel(static_cast<QWheelEvent&>(*event));
            case QEvent::KeyPress:
                return on_key_press(static_cast<QKeyEvent&>(*event));
            default:
                break;
        }
    }
    return StyledFrame::eventFilter(watched, event);
}

}  // namespace torvix
