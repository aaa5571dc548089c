#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "client/view/progress_display.hpp"

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace torvix {

class LogText;

// The start-up and shutdown window: icon, name and version, progress, status lines and a
// collapsible log. It is the program's progress display: a worker thread may call every
// operation, which is then carried out on the GUI thread in the order made while the worker
// waits. The window manager's close button does nothing until the dialog prompts.
class SplashDialog : public QDialog, public IProgressDisplay {
    Q_OBJECT

public:
    static constexpr int ICON_SIZE = 48;
    static constexpr int TOGGLE_WIDTH_IN_CHARACTERS = 40;
    static constexpr int LOG_WIDTH_IN_CHARACTERS = 60;
    static constexpr int LOG_HEIGHT_IN_LINES = 20;

    explicit SplashDialog(QWidget* parent = nullptr);
    ~SplashDialog() override;

    void set_subtitle_text(std::string_view text) override;
    void set_action_text(std::string_view text) override;
    void set_activity_category(std::string_view text) override;
    void set_activity_text(std::string_view text) override;
    void set_progress_percentage(int percentage) override;

    IPrinter& normal_printer() override;
    IPrinter& warning_printer() override;
    IPrinter& error_printer() override;

    void prompt_on_exit(bool show_log = true) override;
    void print_warning_and_prompt_on_exit(std::string_view message) override;
    void print_fatal_and_prompt_on_exit(std::string_view message) override;

    void enter_scope() override;
    void leave_scope() override;

    // Opens or closes the log, as the detail toggle does.
    void set_log_expanded(bool expanded);
    [[nodiscard]] bool is_log_expanded() const { return log_expanded_; }
    [[nodiscard]] bool is_prompting() const { return prompting_; }
    [[nodiscard]] bool is_prompt_requested() const { return prompt_on_exit_; }

    [[nodiscard]] QString subtitle_text() const;
    [[nodiscard]] QString action_text() const;
    [[nodiscard]] QString category_text() const;
    [[nodiscard]] QString activity_text() const;
    [[nodiscard]] int progress_value() const;
    [[nodiscard]] QString detail_toggle_text() const;
    [[nodiscard]] LogText& log_text() const { return *log_; }
    [[nodiscard]] QLabel& detail_toggle() const { return *toggle_; }
    // The "OK" button, once the dialog prompts.
    [[nodiscard]] QPushButton* ok_button() const { return ok_button_; }

signals:
    void prompt_shown();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GuiThreadPrinter;

    // Carries a step out on the GUI thread and waits for it.
    void on_gui(const std::function<void()>& step);
    void run_prompt();
    void build_layout();
    // While the log is open: the window is at least as large as its content wants.
    void fit_open_window();

    QLabel* icon_;
    QLabel* name_;
    QLabel* subtitle_;
    QProgressBar* bar_;
    QLabel* action_;
    QLabel* percentage_;
    QLabel* percent_sign_;
    QLabel* category_;
    QLabel* activity_;
    QLabel* toggle_;
    LogText* log_;
    QVBoxLayout* log_area_;
    QVBoxLayout* layout_ = nullptr;
    QPushButton* ok_button_ = nullptr;

    bool log_expanded_ = false;
    bool prompt_on_exit_ = false;
    bool prompt_with_log_ = false;
    bool prompting_ = false;

    std::unique_ptr<GuiThreadPrinter> normal_printer_;
    std::unique_ptr<GuiThreadPrinter> warning_printer_;
    std::unique_ptr<GuiThreadPrinter> error_printer_;
    std::unique_ptr<GuiThreadPrinter> fatal_printer_;
};

}  // namespace torvix
