#pragma once

#include <QFrame>
#include <functional>
#include <optional>
#include <span>

#include "client/database/tease.hpp"
#include "client/view/gui/tease_match_list.hpp"
#include "client/view/gui/util/value_datum.hpp"

class QLabel;
class QPushButton;

namespace torvix {

// How many of the catalogue's teases the current list shows, and which one is selected, with a
// button that resets the results to the whole catalogue.
class MatchInfoPanel : public QFrame {
    Q_OBJECT

public:
    MatchInfoPanel(std::span<const Tease> list_of_teases, IValueDatum<TeaseMatchList>& list_of_tease_matches,
                   IValueDatum<std::optional<int>>& selected_tease_index, std::function<void()> reset_results,
                   QWidget* parent = nullptr);
    ~MatchInfoPanel() override;

    [[nodiscard]] QString showing_text() const;
    [[nodiscard]] QString selected_text() const;

private:
    void show_counts(const TeaseMatchList& list_of_tease_matches);
    void show_selection();

    std::int64_t tease_count_;
    IValueDatum<TeaseMatchList>& list_of_tease_matches_;
    IValueDatum<std::optional<int>>& selected_tease_index_;
    QLabel* showing_label_;
    QLabel* selected_label_;
    NewValueListener<TeaseMatchList> list_listener_;
    BasicListener selection_listener_;
};

}  // namespace torvix
