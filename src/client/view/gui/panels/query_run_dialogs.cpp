/*
 * Connects a query run to the real dialogs. open_progress hands back an object that holds the wait
 * cursor and the progress dialog for as long as the caller keeps it, so destroying it ends both.
 * show_prompt copies the prompt's texts into dialog options and picks the icon from its error
 * flag.
 */
#include "client/view/gui/panels/query_run_dialogs.hpp"

#include <utility>

#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/panels/stoppable_query_progress_dialog.hpp"
#include "client/view/gui/util/wait_cursor.hpp"

namespace torvix {

namespace {

class DialogRunProgress final : public IQueryRunProgress {
public:
    // Copies of a stop source share one stop state, so a stop requested through the dialog's copy
    // is seen by tokens taken from the caller's source.
    DialogRunProgress(QWidget& parent, std::int64_t number_of_teases, std::stop_source stop_source)
        : dialog_(&parent, number_of_teases, std::move(stop_source)) {}

    void show_progress(int percentage_complete) override { dialog_.show_progress(percentage_complete); }
    void show_teases_searched(std::int64_t teases_searched) override { dialog_.show_teases_searched(teases_searched); }

private:
    // Made first, so that the cursor is back only after the dialog has gone.
    WaitCursor wait_cursor_;
    // Members are destroyed in reverse order of declaration, so this must stay below the wait
    // cursor.
    StoppableQueryProgressDialog dialog_;
};

}  // namespace

std::unique_ptr<IQueryRunProgress> QueryRunDialogs::open_progress(QWidget& parent, std::int64_t number_of_teases,
                                                                  std::stop_source stop_source) {
    return std::make_unique<DialogRunProgress>(parent, number_of_teases, std::move(stop_source));
}

void QueryRunDialogs::show_prompt(QWidget& parent, const QueryRunPrompt& prompt) {
    PromptDialogOptions options;
    options.icon = prompt.is_error ? PromptDialog::Icon::ERROR : PromptDialog::Icon::WARNING;
    options.title = prompt.title;
    options.headline = prompt.headline;
    options.detail = prompt.detail;
    PromptDialog::open(&parent, options);
}

}  // namespace torvix
