/*
 * Keeps two labels in step with two observed values: the list of matches and the index of the
 * selected one. The constructor builds the grid and registers a listener for each value; a new
 * list refreshes both labels, a new index only the second. The index is a position in the list,
 * not an id, so it is resolved again whenever either value changes. Both values are held by
 * reference and must outlive the panel, whose destructor takes the listeners off them.
 */
#include "client/view/gui/panels/match_info_panel.hpp"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/match_info_text.hpp"

namespace torvix {

MatchInfoPanel::MatchInfoPanel(std::span<const Tease> list_of_teases,
                               IValueDatum<TeaseMatchList>& list_of_tease_matches,
                               IValueDatum<std::optional<int>>& selected_tease_index,
                               std::function<void()> reset_results, QWidget* parent)
    : QFrame(parent),
      tease_count_(static_cast<std::int64_t>(list_of_teases.size())),
      list_of_tease_matches_(list_of_tease_matches),
      selected_tease_index_(selected_tease_index),
      showing_label_(new QLabel(this)),
      selected_label_(new QLabel(this)) {
    setObjectName("match_info_panel");
    apply_frame_style(*this, Style::Generic::PANEL_FRAME);
    auto* reset_button = new QPushButton("Reset\nresults", this);
    reset_button->setObjectName("reset_results_button");
    reset_button->setAutoDefault(false);
    // The callback moves into the connection and may be empty; a click then does nothing.
    connect(reset_button, &QPushButton::clicked, this, [reset = std::move(reset_results)] {
        if (reset) reset();
    });
    showing_label_->setObjectName("showing_label");
    selected_label_->setObjectName("selected_label");

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(0);
    // The button spans both rows beside the stacked labels, whose column takes all the spare
    // width.
    layout->addWidget(reset_button, 0, 0, 2, 1);
    layout->addWidget(showing_label_, 0, 1);
    layout->addWidget(selected_label_, 1, 1);
    layout->setColumnStretch(1, 1);

    list_listener_ = make_new_value_listener<TeaseMatchList>([this](const TeaseMatchList& list) {
        show_counts(list);
        // The selected tease is read through the list.
        show_selection();
    });
    selection_listener_ = make_basic_listener([this] { show_selection(); });
    list_of_tease_matches_.add_new_value_listener(list_listener_, true);
    selected_tease_index_.add_listener(selection_listener_, true);
}

MatchInfoPanel::~MatchInfoPanel() {
    list_of_tease_matches_.remove_listener(list_listener_);
    selected_tease_index_.remove_listener(selection_listener_);
}

QString MatchInfoPanel::showing_text() const {
    return showing_label_->text();
}
QString MatchInfoPanel::selected_text() const {
    return selected_label_->text();
}

void MatchInfoPanel::show_counts(const TeaseMatchList& list_of_tease_matches) {
    // A null list counts as 0 matches.
    const auto match_count = static_cast<std::int64_t>(list_of_tease_matches ? list_of_tease_matches->size() : 0);
    showing_label_->setText(to_qstring(showing_teases_text(match_count, tease_count_)));
}

void MatchInfoPanel::show_selection() {
    std::optional<std::int64_t> tease_id;
    const std::optional<int>& index = selected_tease_index_.get();
    const TeaseMatchList& list = list_of_tease_matches_.get();
    // The index can be unset, negative or past the end of a list that has just been replaced. The
    // id then stays empty, and the label gets the text for that case. With 3 matches, index 2 is
    // read and index 3 is not.
    if (index && list && *index >= 0 && static_cast<std::size_t>(*index) < list->size()) {
        tease_id = (*list)[static_cast<std::size_t>(*index)].tease().tease_id();
    }
    selected_label_->setText(to_qstring(selected_tease_text(tease_id)));
}

}  // namespace torvix
