/*
 * Shows the pages of the selected tease match as panels stacked on a scrolling canvas, or a banner
 * where there are none to show. A change of the list or of the selection drops the old panels, and
 * a selection that fits the list builds new ones. A panel that reports a new height marks where
 * restacking has to start, and a zero-interval timer then restacks once and lays out the text in
 * view. Scrolling lays out that text directly. Mouse presses and the Menu key arrive through an
 * event filter on the canvas.
 */
#include "client/view/gui/panels/text_matches_panel.hpp"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "client/view/gui/banner_texts.hpp"
#include "client/view/gui/panels/page_text_panel.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/list_keys.hpp"
#include "client/view/gui/widgets/option_flow_layout.hpp"
#include "client/view/gui/widgets/scrollable_canvas.hpp"
#include "client/view/gui/widgets/styled_canvas.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/wrapping_check_box.hpp"

namespace torvix {

namespace {

QCheckBox* make_check_box(const QString& text, const QString& name, QWidget* parent) {
    auto* check_box = new WrappingCheckBox(text, parent);
    check_box->setObjectName(name);
    set_widget_style(*check_box, Style::OnValueFrame::CHECKBOX);
    return check_box;
}

// Looks at the match itself, not at the panels, so the page menu gets the same answer whether all
// pages or only the matching ones are shown.
bool has_page_match(const TeaseMatch& tease_match) {
    const ListOfFieldMatches& matches = tease_match.list_of_field_matches();
    return std::any_of(matches.begin(), matches.end(),
                       [](const FieldMatchPtr& match) { return match->kind() == FieldMatchKind::PAGE_LIST; });
}

}  // namespace

TextMatchesPanel::TextMatchesPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                                   IValueDatum<std::optional<int>>& selected_tease_index,
                                   IValueDatum<bool>& show_only_matching_pages, IValueDatum<bool>& abbreviate_text,
                                   IValueDatum<bool>& show_page_refs, PopupPageMenuCallback popup_page_menu)
    : QFrame(parent),
      list_of_tease_matches_(list_of_tease_matches),
      selected_tease_index_(selected_tease_index),
      show_only_matching_pages_(show_only_matching_pages),
      abbreviate_text_(abbreviate_text),
      show_page_refs_(show_page_refs),
      popup_page_menu_(std::move(popup_page_menu)),
      normal_font_(to_qfont(Font::NORMAL)),
      banner_font_(to_qfont(Font::BANNER)) {
    setObjectName("text_matches_panel");
    apply_frame_style(*this, Style::Generic::PANEL_FRAME);

    auto* options_frame = new StyledFrame(std::string(Style::Generic::VALUE_FRAME), this);
    options_frame->setObjectName("text_options_frame");
    auto* only_matching = make_check_box("Only matching pages", "only_matching_pages_check_box", options_frame);
    auto* abbreviate = make_check_box("Abbreviate", "abbreviate_check_box", options_frame);
    auto* page_refs = make_check_box("Page refs", "page_refs_check_box", options_frame);
    // "Only matching pages" on a line of its own, the other two beside each other below it
    // while the pane is wide enough; narrower, they stack and long labels wrap.
    auto* options_layout = new OptionFlowLayout(options_frame);
    options_layout->add_widget(only_matching, true);
    options_layout->add_widget(abbreviate, true);
    options_layout->add_widget(page_refs);

    scrollable_canvas_ = new ScrollableCanvas([this](const Size& size) { on_canvas_resized(size); },
                                              std::string(Style::Generic::FRAME), this);
    scrollable_canvas_->setObjectName("text_matches_canvas");
    // Presses and keys go to the canvas, not to this frame, so eventFilter has to watch it.
    scrollable_canvas_->canvas().installEventFilter(this);
    // Clicking the pages gives them the keys, which scroll them.
    scrollable_canvas_->accept_focus(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(options_frame);
    layout->addWidget(scrollable_canvas_, 1);

    // Every height change of a fresh layout lands in the same turn: one pass settles them all.
    relayout_timer_.setSingleShot(true);
    // Fires once control is back in the event loop, after the code that changed the heights has
    // finished.
    relayout_timer_.setInterval(0);
    // Restacking comes first, because lay_out_view decides by the panels' tops and bottoms which
    // of them are in view.
    connect(&relayout_timer_, &QTimer::timeout, this, [this] {
        relayout();
        lay_out_view();
    });
    // After the canvas has taken the new offset.
    connect(&scrollable_canvas_->scroll_bar(), &QScrollBar::valueChanged, this, [this] { lay_out_view(); });

    // Bindings and listeners come last: their callbacks use the canvas, which has to exist by
    // then.
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(show_only_matching_pages_, *only_matching,
                                                                   [this](bool) { on_only_matching_pages_changed(); }));
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(
        abbreviate_text_, *abbreviate, [this](bool value) { on_abbreviate_changed(value); }));
    bindings_.push_back(std::make_unique<DatumBoolVariableBinding>(
        show_page_refs_, *page_refs, [this](bool value) { on_page_refs_changed(value); }));

    // Kept as members because the destructor must hand the same listeners to remove_listener.
    list_listener_ =
        make_new_value_listener<TeaseMatchList>([this](const TeaseMatchList& list) { on_list_changed(list); });
    selection_listener_ = make_basic_listener([this] { on_selection_changed(); });
    list_of_tease_matches_.add_new_value_listener(list_listener_, true);
    selected_tease_index_.add_listener(selection_listener_, true);
}

// Cuts off the data first, so that no change of a value calls into a panel being torn down. The
// page panels then go while the canvas they were built on still exists; as a child widget it is
// deleted later, by the base class.
TextMatchesPanel::~TextMatchesPanel() {
    bindings_.clear();
    list_of_tease_matches_.remove_listener(list_listener_);
    selected_tease_index_.remove_listener(selection_listener_);
    clear();
}

std::optional<QString> TextMatchesPanel::banner_text() const {
    if (!banner_) return std::nullopt;
    return banner_text_;
}

std::optional<Bounds> TextMatchesPanel::banner_bounds() const {
    if (!banner_) return std::nullopt;
    return banner_->bounds();
}

// Goes by position, so where panels overlap before their first restacking the lowest position
// wins. With one panel from 4 to 100 and the next from 108, a y of 104 lies in the gap and gives
// null.
PageTextPanel* TextMatchesPanel::page_panel_at(int canvas_y) const {
    for (const std::unique_ptr<PageTextPanel>& page_panel : page_panels_) {
        if (page_panel->top() <= canvas_y && canvas_y <= page_panel->bottom()) return page_panel.get();
    }
    return nullptr;
}

// Shows a banner even if the new list is not empty, since an index chosen for the old list says
// nothing about this one. Pages come back through on_selection_changed.
void TextMatchesPanel::on_list_changed(const TeaseMatchList& list_of_tease_matches) {
    // The panels were built from pages and field matches that belong to the shown list, so they go
    // before the hold on it is released.
    clear();
    shown_list_.reset();
    shown_tease_match_ = nullptr;
    has_matching_pages_ = false;
    const bool empty = !list_of_tease_matches || list_of_tease_matches->empty();
    show_banner(empty ? BANNER_NO_MATCHING_TEASES : BANNER_NO_SELECTED_TEASE);
}

void TextMatchesPanel::on_selection_changed() {
    clear();
    shown_list_.reset();
    shown_tease_match_ = nullptr;
    has_matching_pages_ = false;
    const TeaseMatchList& list = list_of_tease_matches_.get();
    if (!list || list->empty()) {
        show_banner(BANNER_NO_MATCHING_TEASES);
        return;
    }
    // With three matches, 0 to 2 select one, while 3, -1 or no value lead to the banner. The sign
    // is tested before the cast, which would turn -1 into a huge number.
    const std::optional<int>& index = selected_tease_index_.get();
    // An index past the list selects nothing rather than reading beyond it.
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= list->size()) {
        show_banner(BANNER_NO_SELECTED_TEASE);
        return;
    }
    shown_list_ = list;
    shown_tease_match_ = &(*list)[static_cast<std::size_t>(*index)];
    has_matching_pages_ = has_page_match(*shown_tease_match_);
    show_tease_match();
}

// Needs shown_tease_match_ set and the canvas cleared, because the panels are appended to those
// already there.
void TextMatchesPanel::show_tease_match() {
    if (show_only_matching_pages_.get()) {
        show_matching_pages();
    } else {
        show_all_pages();
    }
}

void TextMatchesPanel::show_matching_pages() {
    int position = 0;
    for (const FieldMatchPtr& field_match : shown_tease_match_->list_of_field_matches()) {
        if (field_match->kind() != FieldMatchKind::PAGE_LIST) continue;
        // The position counts only the page matches: with a field of another kind followed by two
        // pages, the pages get 0 and 1. It thus equals the panel's index in page_panels_. The cast
        // relies on the kind tested above.
        add_page_panel(position++, static_cast<const FieldPageListMatch&>(*field_match).page());
    }
    if (page_panels_.empty()) show_banner(BANNER_NO_MATCHING_TEXT);
}

void TextMatchesPanel::show_all_pages() {
    const TeasePageList& pages = shown_tease_match_->tease().list_of_pages();
    for (std::size_t position = 0; position < pages.size(); ++position) {
        add_page_panel(static_cast<int>(position), pages[position]);
    }
    if (page_panels_.empty()) show_banner(BANNER_NO_TEXT);
}

// The position must be the index at which the panel lands in page_panels_: the panel reports
// height changes under it and relayout uses it as an index. The padding is taken off both sides,
// so a canvas 300 wide gives a panel of 292.
void TextMatchesPanel::add_page_panel(int position, const TeasePage& tease_page) {
    const StyledCanvas& canvas = scrollable_canvas_->canvas();
    // Every panel starts at the top; the height changes of their first layout stack them.
    page_panels_.push_back(std::make_unique<PageTextPanel>(
        position, tease_page, shown_tease_match_->list_of_field_matches(), abbreviate_text_.get(),
        show_page_refs_.get(), scrollable_canvas_->canvas(), PANEL_PADDING, PANEL_PADDING,
        canvas.width() - 2 * PANEL_PADDING, normal_font_, [this](int changed) { on_page_height_changed(changed); }));
}

void TextMatchesPanel::show_banner(std::string_view text) {
    StyledCanvas& canvas = scrollable_canvas_->canvas();
    banner_ =
        std::make_unique<CanvasPlainText>(canvas, canvas.width() / 2, PANEL_PADDING, to_qstring(text),
                                          CanvasTextOptions{.font = banner_font_,
                                                            .fill = to_qcolor(Colour::TextMatchesPanel::BANNER_FORE),
                                                            .anchor = Anchor::N,
                                                            .justify = Qt::AlignHCenter});
    banner_text_ = to_qstring(text);
}

// Leaves the shown match alone, so that on_only_matching_pages_changed can rebuild from it; the
// list and selection handlers reset it themselves.
void TextMatchesPanel::clear() {
    // A pending start refers to the panels about to go and would be wrong for their successors.
    relayout_timer_.stop();
    relayout_start_.reset();
    if (banner_) {
        banner_->destroy();
        banner_.reset();
    }
    banner_text_.clear();
    // Points into page_panels_, so it is reset before they are deleted.
    selected_page_panel_ = nullptr;
    page_panels_.clear();
    // Done once the panels are gone, so that a scroll bar change calling lay_out_view finds none
    // to lay out.
    scrollable_canvas_->reset_scroll();
    scrollable_canvas_->set_content_height(0);
}

// Rebuilds all panels, which also drops the page selection and the scroll offset.
void TextMatchesPanel::on_only_matching_pages_changed() {
    if (shown_tease_match_ == nullptr) return;
    clear();
    show_tease_match();
}

// Changes the panels in place, so the selected page stays selected. Panels made later read the
// value in add_page_panel.
void TextMatchesPanel::on_abbreviate_changed(bool abbreviate_text) {
    for (const std::unique_ptr<PageTextPanel>& page_panel : page_panels_)
        page_panel->set_abbreviate_text(abbreviate_text);
}

void TextMatchesPanel::on_page_refs_changed(bool show_page_refs) {
    for (const std::unique_ptr<PageTextPanel>& page_panel : page_panels_) page_panel->set_show_page_ref(show_page_refs);
}

void TextMatchesPanel::on_canvas_resized(const Size& size) {
    if (banner_) banner_->move_to(size.width / 2, std::nullopt);
    for (const std::unique_ptr<PageTextPanel>& page_panel : page_panels_) {
        page_panel->set_width(size.width - 2 * PANEL_PADDING);
    }
    // A taller view may show text not laid out yet.
    if (!relayout_start_) lay_out_view();
}

// Reports of 5, 2 and 7 in one turn start the timer once and leave 2, the topmost panel whose
// followers have to move.
void TextMatchesPanel::on_page_height_changed(int position) {
    if (!relayout_start_) {
        relayout_start_ = position;
        relayout_timer_.start();
    } else {
        relayout_start_ = std::min(*relayout_start_, position);
    }
}

// Run by the timer and by lay_out_view; whichever comes second finds no start and returns.
void TextMatchesPanel::relayout() {
    if (!relayout_start_) return;
    const auto start = static_cast<std::size_t>(std::max(*relayout_start_, 0));
    // Cleared before the panels move, so that a height reported from here on counts as a new
    // change.
    relayout_start_.reset();
    // The panel at the start keeps its top, as only its height changed. With a start of 1, panel 2
    // is the first to move, to 8 below the bottom of panel 1.
    for (std::size_t index = start + 1; index < page_panels_.size(); ++index) {
        page_panels_[index]->set_top(page_panels_[index - 1]->bottom() + PAGE_SPACING);
    }
    scrollable_canvas_->set_content_height(start < page_panels_.size() ? page_panels_.back()->bottom() + PANEL_PADDING
                                                                       : 0);
    scrollable_canvas_->canvas().update();
}

void TextMatchesPanel::lay_out_view() {
    // Restacking moves the scroll range, which may call back here.
    if (laying_out_view_) return;
    laying_out_view_ = true;
    QScrollBar& bar = scrollable_canvas_->scroll_bar();
    // Each pass lays out what came into view through the last; a few settle any view.
    constexpr int MAX_PASSES = 8;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        // Read before the layout changes any height, since afterwards the old end may no longer be
        // the end. A maximum of 0 means there is nothing to scroll and does not count.
        const bool at_end = bar.maximum() > 0 && bar.value() == bar.maximum();
        const Bounds view = scrollable_canvas_->canvas().view_bounds();
        bool changed = false;
        for (const std::unique_ptr<PageTextPanel>& page_panel : page_panels_) {
            // Touching the edge is not enough: for a view from 100 to 300, a panel ending at 100
            // or starting at 300 is skipped.
            if (page_panel->bottom() <= view.top() || page_panel->top() >= view.bottom()) continue;
            // The call stands left of the || so that it runs for each panel in view, even after
            // one has changed.
            changed = page_panel->lay_out_text_in_view() || changed;
        }
        if (!changed) break;
        relayout();
        // The end stays in view while the heights around it settle.
        if (at_end) bar.setValue(bar.maximum());
    }
    laying_out_view_ = false;
}

// A press is only observed and still reaches the canvas, whereas the menu key is consumed here.
bool TextMatchesPanel::eventFilter(QObject* watched, QEvent* event) {
    const bool is_press = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (watched == &scrollable_canvas_->canvas() && is_press) on_mouse_press(static_cast<const QMouseEvent&>(*event));
    if (watched == &scrollable_canvas_->canvas() && event->type() == QEvent::KeyPress &&
        list_key_command(static_cast<const QKeyEvent&>(*event)) == ListKeyCommand::MENU) {
        popup_menu_from_keys();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TextMatchesPanel::popup_menu_from_keys() {
    if (shown_tease_match_ == nullptr || !popup_page_menu_) return;
    const StyledCanvas& canvas = scrollable_canvas_->canvas();
    // Over the selected page where it shows, else at the top of the pages.
    int y = PANEL_PADDING + PAGE_SPACING;
    if (selected_page_panel_ != nullptr) {
        // Turns the page's canvas y into one within the widget: a top of 500 at an offset of 450
        // gives 58. A page scrolled off above gives 0, one below gives the last row. The inner max
        // keeps the upper bound from falling below 0 on a canvas without height.
        y = std::clamp(selected_page_panel_->top() - canvas.y_offset() + PAGE_SPACING, 0,
                       std::max(canvas.height() - 1, 0));
    }
    const QPoint screen = canvas.mapToGlobal(QPoint(PANEL_PADDING + 4 * PAGE_SPACING, y));
    // Keeps the match and page alive during the call, as a callback that changes the selection
    // resets shown_list_.
    const TeaseMatchList keep_alive = shown_list_;
    const TeasePage* page = selected_page_panel_ != nullptr ? &selected_page_panel_->tease_page() : nullptr;
    popup_page_menu_(this, screen.x(), screen.y(), *shown_tease_match_, page, has_matching_pages_);
}

void TextMatchesPanel::on_mouse_press(const QMouseEvent& event) {
    const Qt::MouseButton button = event.button();
    if (button != Qt::LeftButton && button != Qt::MiddleButton && button != Qt::RightButton) return;
    const StyledCanvas& canvas = scrollable_canvas_->canvas();
    // Panel tops and bottoms are canvas coordinates, so the scroll offset has to be accounted for
    // before looking up the page.
    const QPoint at = get_canvas_event_relative_coord(canvas, canvas, event.position().toPoint());
    // A press beside the pages finds none and so clears the selection; the menu then opens with a
    // null page.
    select_page_panel(page_panel_at(at.y()));
    if (button == Qt::LeftButton || shown_tease_match_ == nullptr || !popup_page_menu_) return;
    // The menu's owner may change the list; the shown match stays alive until the call returns.
    const TeaseMatchList keep_alive = shown_list_;
    const QPoint screen = event.globalPosition().toPoint();
    const TeasePage* page = selected_page_panel_ != nullptr ? &selected_page_panel_->tease_page() : nullptr;
    popup_page_menu_(this, screen.x(), screen.y(), *shown_tease_match_, page, has_matching_pages_);
}

void TextMatchesPanel::select_page_panel(PageTextPanel* page_panel) {
    if (selected_page_panel_ != nullptr) selected_page_panel_->deselect();
    selected_page_panel_ = page_panel;
    if (selected_page_panel_ != nullptr) selected_page_panel_->select();
}

}  // namespace torvix
