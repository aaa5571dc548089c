#pragma once

#include <QFont>
#include <QFrame>
#include <QString>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "client/query/tease_match.hpp"
#include "client/view/gui/popup_menu_callbacks.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/util/datum_bool_variable_binding.hpp"
#include "client/view/gui/util/value_datum.hpp"
#include "client/view/gui/widgets/canvas_plain_text.hpp"
#include "common/view/gui/geometry.hpp"

class QCheckBox;
class QMouseEvent;

namespace torvix {

class PageTextPanel;
class ScrollableCanvas;

// The pages of the selected tease match, one panel each, stacked on a scrolling canvas: only
// the pages where a text query matched or all of them, matches highlighted, optionally
// abbreviated around the matches and headed by the page names. Clicking a page selects it; the
// middle and right buttons also open the page menu. Clicked, the pages take the keys: the arrow
// and page keys, Home and End scroll them, the Menu key opens the page menu.
class TextMatchesPanel : public QFrame {
    Q_OBJECT

public:
    // Space around the stacked pages, and between two of them.
    static constexpr int PANEL_PADDING = 4;
    static constexpr int PAGE_SPACING = 8;

    TextMatchesPanel(QWidget* parent, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                     IValueDatum<std::optional<int>>& selected_tease_index, IValueDatum<bool>& show_only_matching_pages,
                     IValueDatum<bool>& abbreviate_text, IValueDatum<bool>& show_page_refs,
                     PopupPageMenuCallback popup_page_menu);
    ~TextMatchesPanel() override;

    [[nodiscard]] const std::vector<std::unique_ptr<PageTextPanel>>& page_panels() const { return page_panels_; }
    [[nodiscard]] const TeaseMatch* shown_tease_match() const { return shown_tease_match_; }
    [[nodiscard]] bool has_matching_pages() const { return has_matching_pages_; }
    // The banner shown in place of the pages, if any.
    [[nodiscard]] std::optional<QString> banner_text() const;
    [[nodiscard]] std::optional<Bounds> banner_bounds() const;
    [[nodiscard]] const PageTextPanel* selected_page_panel() const { return selected_page_panel_; }
    // The lowest position whose height changed since the last re-layout, while one is pending.
    [[nodiscard]] std::optional<int> pending_relayout_start() const { return relayout_start_; }
    [[nodiscard]] ScrollableCanvas& scrollable_canvas() const { return *scrollable_canvas_; }

    // The first page panel whose vertical extent holds the canvas y, both edges included.
    [[nodiscard]] PageTextPanel* page_panel_at(int canvas_y) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void on_list_changed(const TeaseMatchList& list_of_tease_matches);
    void on_selection_changed();
    void show_tease_match();
    void show_matching_pages();
    void show_all_pages();
    void add_page_panel(int position, const TeasePage& tease_page);
    void show_banner(std::string_view text);
    void clear();

    void on_only_matching_pages_changed();
    void on_abbreviate_changed(bool abbreviate_text);
    void on_page_refs_changed(bool show_page_refs);
    void on_canvas_resized(const Size& size);
    void on_page_height_changed(int position);
    void relayout();
    // Lays out the page texts in view, stacking the pages again until their heights settle:
    // long texts are laid out only where they are seen.
    void lay_out_view();
    void on_mouse_press(const QMouseEvent& event);
    // The Menu key and Shift+F10: the page menu, for the selected page if there is one.
    void popup_menu_from_keys();
    void select_page_panel(PageTextPanel* page_panel);

    IValueDatum<TeaseMatchList>& list_of_tease_matches_;
    IValueDatum<std::optional<int>>& selected_tease_index_;
    IValueDatum<bool>& show_only_matching_pages_;
    IValueDatum<bool>& abbreviate_text_;
    IValueDatum<bool>& show_page_refs_;
    PopupPageMenuCallback popup_page_menu_;

    QFont normal_font_;
    QFont banner_font_;
    ScrollableCanvas* scrollable_canvas_ = nullptr;
    std::vector<std::unique_ptr<DatumBoolVariableBinding>> bindings_;
    NewValueListener<TeaseMatchList> list_listener_;
    BasicListener selection_listener_;

    std::vector<std::unique_ptr<PageTextPanel>> page_panels_;
    // The list is held so that the shown match and its pages stay alive while shown.
    TeaseMatchList shown_list_;
    const TeaseMatch* shown_tease_match_ = nullptr;
    std::unique_ptr<CanvasPlainText> banner_;
    QString banner_text_;
    PageTextPanel* selected_page_panel_ = nullptr;
    bool has_matching_pages_ = false;
    std::optional<int> relayout_start_;
    QTimer relayout_timer_;
    bool laying_out_view_ = false;
};

}  // namespace torvix
