#pragma once

#include <QPixmap>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/infix_query_parser.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "client/query/query_input_suggester.hpp"
#include "client/query/tease_match.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "client/view/gui/panels/query_history.hpp"
#include "client/view/gui/panels/query_run_dialogs.hpp"
#include "client/view/gui/panels/query_validation.hpp"
#include "client/view/gui/util/datum.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/util/ref.hpp"
#include "common/variables/user_variables.hpp"

class QLabel;

namespace torvix {

class ExpansionText;
class QueryEntry;
class VisibleFormats;

// The strip where the user types a query. Every edit is checked at once without touching the
// catalogue (colours, fault marks, expansion, status, expected words, completions); Return runs
// the query over the whole catalogue and publishes the sorted result.
class RawQueryPanel : public StyledFrame {
    Q_OBJECT

public:
    // The shared result list: one immutable list handed around by pointer.
    using MatchList = std::shared_ptr<const std::vector<TeaseMatch>>;

    static constexpr std::int64_t MAX_MATCH_COUNT = 10'000'000;
    static constexpr int EXPANSION_MAX_LINE_COUNT = 5;

    // Everything given is borrowed and must outlive the panel. Without run dialogs, the
    // application's query-progress dialog and prompts are used.
    RawQueryPanel(QWidget* parent, std::span<const Tease> list_of_teases, const IUserVariables& user_variables,
                  IRef<MatchList>& list_of_tease_matches, IRef<std::optional<int>>& selected_tease_index,
                  const ITeaseMatchSorter& sorter, IRef<std::vector<OrderedSortKey>>& list_of_active_sort_keys,
                  IDatum& variables_changed, std::unique_ptr<IQueryRunDialogs> run_dialogs = nullptr);
    ~RawQueryPanel() override;
    RawQueryPanel(const RawQueryPanel&) = delete;
    RawQueryPanel& operator=(const RawQueryPanel&) = delete;

    void set_focus();

    // Runs the query now in the entry when it is valid, as Return does.
    void execute_query();

    [[nodiscard]] QueryEntry& entry() const { return *entry_; }
    [[nodiscard]] ExpansionText& expansion() const { return *expansion_; }
    [[nodiscard]] QLabel& validity_icon() const { return *validity_icon_; }
    [[nodiscard]] QString suggestion_text() const;
    [[nodiscard]] QString status_text() const;
    [[nodiscard]] QString expected_text() const;
    [[nodiscard]] bool is_input_valid() const { return validation_.postfix_query.has_value(); }
    [[nodiscard]] const QueryValidation& validation() const { return validation_; }
    [[nodiscard]] const QueryHistory& history() const { return history_; }

private:
    void build_layout();
    void validate();
    void update_suggestions();
    // The part of the expansion that belongs to the input token under the caret (UTF-16).
    [[nodiscard]] std::optional<std::pair<int, int>> caret_token_range() const;
    void mark_caret_token(std::optional<std::pair<int, int>> range);
    void complete();
    void recall(const std::optional<std::string>& query);
    void show_expansion_scroll_bar();
    void publish(const PostfixQueryResult& result);

    std::span<const Tease> list_of_teases_;
    const IUserVariables& user_variables_;
    IRef<MatchList>& list_of_tease_matches_;
    IRef<std::optional<int>>& selected_tease_index_;
    const ITeaseMatchSorter& sorter_;
    IRef<std::vector<OrderedSortKey>>& list_of_active_sort_keys_;
    IDatum& variables_changed_;
    std::unique_ptr<IQueryRunDialogs> run_dialogs_;

    InfixQueryParser infix_query_parser_;
    PostfixQueryExecutor postfix_query_executor_;
    QueryInputSuggester query_input_suggester_;
    QueryValidation validation_;
    QueryHistory history_;
    BasicListener variables_listener_;
    bool is_running_ = false;

    QueryEntry* entry_ = nullptr;
    QLabel* validity_icon_ = nullptr;
    QLabel* suggestion_label_ = nullptr;
    ExpansionText* expansion_ = nullptr;
    VisibleFormats* entry_formats_ = nullptr;
    VisibleFormats* expansion_formats_ = nullptr;
    QLabel* status_label_ = nullptr;
    QLabel* expected_label_ = nullptr;
    QPixmap valid_pixmap_;
    QPixmap invalid_pixmap_;
};

}  // namespace torvix
