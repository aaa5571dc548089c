#pragma once

#include <QFont>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "client/database/tease.hpp"
#include "client/database/thumbnail_database.hpp"
#include "client/view/gui/panels/card_thumbnail_cache.hpp"
#include "client/view/gui/panels/summary_text_pool.hpp"
#include "client/view/gui/panels/tease_card_geometry.hpp"
#include "client/view/gui/panels/tease_card_images.hpp"
#include "client/view/gui/panels/tease_card_panel.hpp"
#include "client/view/gui/popup_menu_callbacks.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/util/datum_listener.hpp"
#include "client/view/gui/util/suppressing_datum.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/list_keys.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/view/gui/geometry.hpp"

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

namespace torvix {

class ScrollableCanvas;
class StyledCanvas;

// The current results as a stack of cards with thumbnail, numbers, texts and icons, matched
// text highlighted. Only the cards at least partly in view exist; they are made and destroyed
// as the view scrolls, so a list of any length costs the same. Shares the result list and the
// selection with the other panels. It takes the keyboard focus: the arrows, page keys, Home and
// End move the selection, Return opens, the Menu key pops the menu up and the copy key copies.
class TeaseCardListPanel : public StyledFrame {
    Q_OBJECT

public:
    // The datums and the thumbnail database are borrowed and must outlive the panel.
    TeaseCardListPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                       IValueDatum<std::optional<int>>& selected_tease_index,
                       const ThumbnailDatabase& thumbnail_database, OpenTeaseCommand open_tease_command,
                       PopupTeaseMenuCallback popup_tease_menu_callback, CopyTeaseCommand copy_tease_command = {});
    ~TeaseCardListPanel() override;
    TeaseCardListPanel(const TeaseCardListPanel&) = delete;
    TeaseCardListPanel& operator=(const TeaseCardListPanel&) = delete;

    [[nodiscard]] ScrollableCanvas& scrollable_canvas() const { return *scrollable_canvas_; }
    [[nodiscard]] StyledCanvas& canvas() const;

    // The indices of the cards that exist now.
    [[nodiscard]] const CardRange& card_range() const { return card_range_; }
    [[nodiscard]] const TeaseCardPanel* card(int index) const;
    [[nodiscard]] std::optional<int> selected_card_index() const { return drawn_selection_; }
    [[nodiscard]] std::optional<QString> banner_text() const;
    [[nodiscard]] const CardThumbnailCache& thumbnails() const { return thumbnails_; }
    [[nodiscard]] bool is_refresh_pending() const { return idle_refresh_.isActive(); }
    [[nodiscard]] const SummaryTextPool& spare_summary_texts() const { return summary_texts_; }

    // Makes the cards that came into view and destroys those that left it.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_list_changed(const TeaseMatchList& list_of_tease_matches);
    void on_selection_changed(const std::optional<int>& index);
    void on_canvas_resized(const Size& size);
    void on_scroll_bar_moved();
    bool on_mouse_press(const QMouseEvent& event);
    bool on_double_click(const QMouseEvent& event);
    bool on_wheel(const QWheelEvent& event);
    bool on_key_press(const QKeyEvent& event);
    void on_key_command(ListKeyCommand command);
    // Scrolls as little as needed for the whole row of the card to be in view.
    void scroll_into_view(int index);
    void popup_menu(int index, QPoint screen_position);

    void destroy_all_cards();
    void make_card(int index);
    void show_banner_if_empty();
    void remove_banner();
    void draw_selection(std::optional<int> index);
    void centre_if_not_fully_in_view(int index);
    [[nodiscard]] int card_count() const;
    [[nodiscard]] std::optional<int> card_index_at_event(const QMouseEvent& event) const;

    IValueDatum<TeaseMatchList>& list_of_tease_matches_;
    SuppressingDatum<std::optional<int>> selected_tease_index_;
    CardThumbnailCache thumbnails_;
    OpenTeaseCommand open_tease_command_;
    PopupTeaseMenuCallback popup_tease_menu_callback_;
    CopyTeaseCommand copy_tease_command_;

    TeaseCardFonts fonts_;
    QFont banner_font_;
    TeaseCardImages images_;

    // The list the cards were made from; held so that their matches stay alive.
    TeaseMatchList current_list_;
    // Declared before the cards, which give their summary texts back to it when they go.
    SummaryTextPool summary_texts_;
    std::map<int, std::unique_ptr<TeaseCardPanel>> cards_;
    CardRange card_range_;
    std::optional<Size> last_canvas_size_;
    std::optional<int> drawn_selection_;
    std::optional<WidgetId> banner_;
    QTimer idle_refresh_;
    // Set while this panel scrolls for a reason that refreshes at once by itself.
    bool scrolling_at_once_ = false;

    ScrollableCanvas* scrollable_canvas_ = nullptr;
    NewValueListener<TeaseMatchList> list_listener_;
    NewValueListener<std::optional<int>> selection_listener_;
};

}  // namespace torvix
