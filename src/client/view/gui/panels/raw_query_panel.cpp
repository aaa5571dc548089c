/*
 * Drives the query panel: it re-parses the entry on each text or variable change, shows the
 * outcome in the rows below, and runs the query on request. The last validation is the shared
 * state. Caret moves look up their token in it without parsing again, and execute_query runs the
 * parsed query it holds, so a run is possible only while the input is a complete query. A finished
 * run is sorted and published through the shared match list and selection, which the rest of the
 * application can observe. Typing, history recall and completion all change the entry, and
 * validation follows from its change signal.
 */
#include "client/view/gui/panels/raw_query_panel.hpp"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextCursor>
#include <utility>

#include "client/query/postfix_error.hpp"
#include "client/view/gui/graphics/render_images.hpp"
#include "client/view/gui/panels/background_query_run.hpp"
#include "client/view/gui/panels/expansion_text.hpp"
#include "client/view/gui/panels/query_entry.hpp"
#include "client/view/gui/panels/query_marks.hpp"
#include "client/view/gui/panels/visible_formats.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/text_index.hpp"
#include "common/types/compiled_regex.hpp"
#include "common/util/utf8.hpp"

namespace torvix {

namespace {

// Gap between a heading and its row, and between rows, where the table's background shows.
constexpr int TABLE_LINE_WIDTH = 2;

QLabel* make_label(std::string_view style, QWidget* parent, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    set_widget_style(*label, style);
    return label;
}

// A value row shows one line and clips what does not fit rather than widening the window.
QLabel* make_value_label(QWidget* parent, const char* object_name) {
    QLabel* label = make_label(Style::InTable::VALUE_LABEL, parent);
    label->setObjectName(object_name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Label text can come from the user's query, and Qt would otherwise detect markup in it and
    // render it as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

QPixmap render_pixmap(const QImage& image) {
    return QPixmap::fromImage(image);
}

}  // namespace

// The teases, variables, sorter and shared data are held by reference or as a span, so they must
// outlive the panel. Passing no run dialogs selects the application's own; a caller can pass
// another implementation to replace them.
RawQueryPanel::RawQueryPanel(QWidget* parent, std::span<const Tease> list_of_teases,
                             const IUserVariables& user_variables, IRef<MatchList>& list_of_tease_matches,
                             IRef<std::optional<int>>& selected_tease_index, const ITeaseMatchSorter& sorter,
                             IRef<std::vector<OrderedSortKey>>& list_of_active_sort_keys, IDatum& variables_changed,
                             std::unique_ptr<IQueryRunDialogs> run_dialogs)
    : StyledFrame(std::string(Style::Generic::PANEL_FRAME), parent),
      list_of_teases_(list_of_teases),
      user_variables_(user_variables),
      list_of_tease_matches_(list_of_tease_matches),
      selected_tease_index_(selected_tease_index),
      sorter_(sorter),
      list_of_active_sort_keys_(list_of_active_sort_keys),
      variables_changed_(variables_changed),
      run_dialogs_(run_dialogs ? std::move(run_dialogs) : std::make_unique<QueryRunDialogs>()),
      // Each short field is lower-cased once per program run, not once per query.
      postfix_query_executor_(std::make_shared<const LowerCasedTextCache>(list_of_teases)),
      query_input_suggester_(user_variables, infix_query_parser_) {
    setObjectName("query_panel");
    // Creates the widgets that the connections below refer to, so it has to come first.
    build_layout();

    connect(entry_, &TextEx::text_changed, this, [this] { validate(); });
    // Moving the caret changes neither the parse nor the expansion, so just the suggestions and
    // the marked token are renewed.
    connect(entry_, &TextEx::caret_moved, this, [this] {
        update_suggestions();
        mark_caret_token(caret_token_range());
    });
    connect(entry_, &QueryEntry::complete_requested, this, [this] { complete(); });
    connect(entry_, &QueryEntry::run_requested, this, [this] { execute_query(); });
    // The current text goes along because the history keeps it as the draft when a recall begins.
    connect(entry_, &QueryEntry::previous_requested, this, [this] { recall(history_.previous(entry_->get_text())); });
    connect(entry_, &QueryEntry::next_requested, this, [this] { recall(history_.next()); });
    connect(entry_, &QueryEntry::too_long_refused, this, [this](std::size_t bytes) {
        // The entry kept its text, so everything else still describes it.
        status_label_->setText(to_qstring(too_long_status_text(bytes, QueryEntry::MAX_QUERY_BYTES)));
    });
    connect(expansion_, &StyledText::content_line_count_changed, this, [this] { show_expansion_scroll_bar(); });

    // A changed variable can alter the expansion, and even the validity, of a query whose text
    // stayed the same.
    variables_listener_ = make_basic_listener([this] { validate(); });
    variables_changed_.add_listener(variables_listener_);

    // No signal has fired yet, so the rows are filled once by hand for the initial text.
    update_suggestions();
    validate();
}

RawQueryPanel::~RawQueryPanel() {
    // The listener captures this panel, so it must not be called once the panel is gone.
    variables_changed_.remove_listener(variables_listener_);
}

// Widgets are created with a parent, and Qt deletes them along with it; the raw pointers kept as
// members own nothing.
void RawQueryPanel::build_layout() {
    auto* table = new StyledFrame(std::string(Style::Generic::TABLE_FRAME), this);
    table->setObjectName("query_table");
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(table);

    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(TABLE_LINE_WIDTH);
    // Column 1 is the gap right of the headings; the icon sits in column 2, the entry in 3.
    grid->setColumnMinimumWidth(1, TABLE_LINE_WIDTH);
    grid->setColumnStretch(3, 1);

    const char* const headings[] = {"Query", "Suggestion", "Expansion", "Status", "Expected"};
    for (int row = 0; row < 5; ++row) {
        QLabel* heading = make_label(Style::InTable::HEADER_LABEL, table, headings[row]);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(heading, row, 0);
    }

    entry_ = new QueryEntry(std::string(Style::InTable::EDITABLE_TEXT), table);
    entry_->setObjectName("query_entry");
    entry_formats_ = new VisibleFormats(*entry_);
    // The icon is as tall as one line of the entry's themed font, so the entry must exist before
    // this is measured.
    const int icon_height = QFontMetrics(get_font_of_themed_widget(*entry_)).lineSpacing();
    // The images are rendered for the screen's pixel ratio, which keeps them sharp on high-density
    // displays.
    const qreal ratio = devicePixelRatioF();
    valid_pixmap_ = render_pixmap(render_input_valid_image(icon_height, ratio));
    invalid_pixmap_ = render_pixmap(render_input_invalid_image(icon_height, ratio));
    validity_icon_ = make_label(Style::InTable::VALUE_LABEL, table);
    validity_icon_->setObjectName("validity_icon");
    validity_icon_->setAlignment(Qt::AlignCenter);
    grid->addWidget(validity_icon_, 0, 2);
    grid->addWidget(entry_, 0, 3);

    suggestion_label_ = make_value_label(table, "suggestion_label");
    // Spans columns 2 and 3, since this row has no icon of its own.
    grid->addWidget(suggestion_label_, 1, 2, 1, 2);

    auto* cell = new StyledFrame(std::string(Style::InTable::CELL_FRAME), table);
    auto* cell_layout = new QHBoxLayout(cell);
    cell_layout->setContentsMargins(0, 0, 0, 0);
    cell_layout->setSpacing(0);
    expansion_ = new ExpansionText(WrappedTextOptions{.style = std::string(Style::InTable::READONLY_TEXT),
                                                    .max_line_count = EXPANSION_MAX_LINE_COUNT,
                                                    .multi_line = true,
                                                    .read_only = true},
                                   cell);
    expansion_->setObjectName("expansion_text");
    // Starts hidden; show_expansion_scroll_bar switches it when the number of lines changes.
    expansion_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    expansion_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    expansion_formats_ = new VisibleFormats(*expansion_);
    cell_layout->addWidget(expansion_);
    grid->addWidget(cell, 2, 2, 1, 2);

    status_label_ = make_value_label(table, "status_label");
    grid->addWidget(status_label_, 3, 2, 1, 2);
    expected_label_ = make_value_label(table, "expected_label");
    grid->addWidget(expected_label_, 4, 2, 1, 2);
}

void RawQueryPanel::set_focus() {
    entry_->setFocus();
}

QString RawQueryPanel::suggestion_text() const {
    return suggestion_label_->text();
}
QString RawQueryPanel::status_text() const {
    return status_label_->text();
}
QString RawQueryPanel::expected_text() const {
    return expected_label_->text();
}

// Parses the current text and renews everything derived from it except the suggestions, which
// depend on the caret and are handled by update_suggestions. The new validation must be stored
// first, because caret_token_range reads it.
void RawQueryPanel::validate() {
    // Read once, so that the spans and the format ranges are computed from the same string.
    const std::string text = entry_->get_text();
    validation_ = validate_query(text, user_variables_, infix_query_parser_);

    status_label_->setText(to_qstring(validation_.status_text));
    expected_label_->setText(to_qstring(candidate_display_text(validation_.list_of_expected)));
    entry_formats_->set_ranges(query_mark_formats(text, QueryMarks{.type_spans = validation_.entry_type_spans,
                                                                   .error_span = validation_.entry_error_span}),
                               entry_->textCursor().position());
    // The caret's token is marked against the tokens of this text, and it is what comes into view.
    const std::optional<std::pair<int, int>> token_range = caret_token_range();
    // These ranges are positions in the text that show_text puts in next, not in the one still
    // displayed. That is why they are handed over before it, with the new length in UTF-16 units,
    // and applied after it.
    expansion_formats_->set_ranges_with_next_text(
        query_mark_formats(validation_.expansion_text,
                           QueryMarks{.type_spans = validation_.expansion_type_spans,
                                      .error_span = validation_.expansion_error_span}),
        token_range ? token_range->first : 0, static_cast<int>(utf16_length(validation_.expansion_text)));
    expansion_->show_text(validation_.expansion_text);
    expansion_formats_->apply_pending();
    // Comes after show_text, because the range has to fit the document it is set on.
    mark_caret_token(token_range);
    validity_icon_->setPixmap(is_input_valid() ? valid_pixmap_ : invalid_pixmap_);
}

void RawQueryPanel::update_suggestions() {
    query_input_suggester_.update(entry_->get_text(), entry_->get_caret_index());
    suggestion_label_->setText(to_qstring(candidate_display_text(query_input_suggester_.list_of_suggestions())));
}

// Counts in code points to find the token and converts the result to UTF-16, which the document
// uses. Nothing is returned when the caret touches no token.
std::optional<std::pair<int, int>> RawQueryPanel::caret_token_range() const {
    const std::string& text = validation_.expansion_text;
    const auto token_span = caret_token_span(validation_.list_of_popped_tokens, entry_->get_caret_index(),
                                             static_cast<int>(code_point_count(text)));
    return token_span ? utf16_span(text, *token_span) : std::nullopt;
}

void RawQueryPanel::mark_caret_token(std::optional<std::pair<int, int>> range) {
    // An absent range is passed on too, so that the mark of an earlier token does not remain; the
    // view then stays where it is.
    expansion_->set_token_mark(range);
    if (!range) return;
    // A cursor with just a position selects nothing; it serves to scroll the token into view.
    QTextCursor cursor(expansion_->document());
    cursor.setPosition(range->first);
    expansion_->setTextCursor(cursor);
    expansion_->ensureCursorVisible();
}

void RawQueryPanel::complete() {
    if (query_input_suggester_.list_of_suggestions().empty()) return;
    const std::string completion = completion_text(query_input_suggester_.list_of_suggestions(),
                                                   query_input_suggester_.suggestion_starting_index());
    QTextCursor cursor = entry_->textCursor();
    // Without this, inserting would replace the selected text. The completion goes in at the caret
    // instead.
    cursor.clearSelection();
    // Suggestions that differ from their first untyped character on have no common prefix, so
    // there is nothing to insert.
    if (!completion.empty()) cursor.insertText(to_qstring(completion));
    // textCursor returned a copy, so the caret and the dropped selection take effect in the entry
    // only through this call.
    entry_->setTextCursor(cursor);
}

void RawQueryPanel::recall(const std::optional<std::string>& query) {
    // Nothing to recall, as at the oldest query, leaves the entry as it is.
    if (query) entry_->set_text(*query);
}

void RawQueryPanel::show_expansion_scroll_bar() {
    // Text of exactly the maximum number of lines still fits, so the bar appears from one line
    // more.
    const bool is_needed = expansion_->content_line_count() > EXPANSION_MAX_LINE_COUNT;
    expansion_->setVerticalScrollBarPolicy(is_needed ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

// Runs the last validated query to its end before returning, though events are served meanwhile.
// It ends in one of three ways: an error prompt, a cancelled run that changes nothing, or
// published matches, with a warning if the limit was hit.
void RawQueryPanel::execute_query() {
    // The run serves events; a second run must not start inside it.
    if (is_running_ || !validation_.postfix_query) return;
    is_running_ = true;
    // Recorded before the run, so a query that fails or is cancelled can be recalled as well.
    history_.add(entry_->get_text());
    // Kept by value: the validation may be redone while the run serves events.
    const QueryChain query_chain = validation_.postfix_query->query_chain;

    // After the block below exactly one of these two is set, which is what allows the result to be
    // dereferenced once the error case has returned.
    std::optional<PostfixQueryResult> result;
    std::optional<QueryRunPrompt> error_prompt;
    {
        // The dialog gets a copy of the stop source and the worker a token from it, so both share
        // one stop state. The progress object is destroyed at the end of this block, so the dialog
        // and the wait cursor are gone before any prompt opens.
        std::stop_source stop_source;
        const std::unique_ptr<IQueryRunProgress> progress =
            run_dialogs_->open_progress(*window(), static_cast<std::int64_t>(list_of_teases_.size()), stop_source);
        try {
            // The run serves events while a worker searches; the progress dialog blocks the
            // rest of the application meanwhile.
            result = run_query_in_background(postfix_query_executor_, list_of_teases_, query_chain, MAX_MATCH_COUNT,
                                             stop_source.get_token(), *progress);
        } catch (const PostfixError& error) {
            error_prompt = QueryRunPrompt{.is_error = true,
                                          .title = "Unexpected error",
                                          .headline = "Unexpected fault in postfix query chain",
                                          .detail = error.message()};
        } catch (const RegexMatchError& error) {
            error_prompt = QueryRunPrompt{.is_error = true,
                                          .title = "Search failed",
                                          .headline = "The search could not be completed",
                                          .detail = error.what()};
        }
    }
    // Cleared before a prompt is shown, because the prompt may stay open while the user starts the
    // next run.
    is_running_ = false;

    if (error_prompt) {
        run_dialogs_->show_prompt(*window(), *error_prompt);
        return;
    }
    // A stopped run leaves the earlier results in place.
    if (result->was_cancelled) return;
    // The matches found up to the limit are published before the warning about it appears.
    publish(*result);
    if (result->was_max_match_count_reached) {
        run_dialogs_->show_prompt(*window(), QueryRunPrompt{.is_error = false,
                                                            .title = "Limit reached",
                                                            .headline = limit_reached_headline(*result),
                                                            .detail = limit_reached_detail(*result)});
    }
}

// The order matters to observers. The selection is cleared first, since the old index may not
// exist in the new list, then the list is replaced, and only then is the first match selected.
// With no matches the selection stays empty.
void RawQueryPanel::publish(const PostfixQueryResult& result) {
    selected_tease_index_.set(std::nullopt);
    const bool has_matches = !result.list_of_tease_matches.empty();
    // The matches are sorted by the keys active now and handed over as a shared constant vector,
    // so holders of the previous list are not affected by the new one.
    list_of_tease_matches_.set(std::make_shared<const std::vector<TeaseMatch>>(
        sorter_.sort(result.list_of_tease_matches, list_of_active_sort_keys_.get())));
    if (has_matches) selected_tease_index_.set(0);
}

}  // namespace torvix
