/*
 * Builds the start-up and shutdown window, which a worker thread drives while the GUI thread runs
 * its event loop. Setters, printers and scope calls pass through on_gui(), which runs a step
 * directly on the GUI thread or queues it there and blocks the caller. Prompt requests only set
 * flags; leave_scope() reads them and, if one was made, runs a nested event loop until the user
 * closes the window. The prompting_ flag decides whether closing works at all, and log_expanded_
 * whether the window is resizable.
 */
#include "client/view/gui/dialogs/splash_dialog.hpp"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>
#include <QVBoxLayout>

#include "client/view/gui/panel_border.hpp"
#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/util/window_exposure.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "common/system/platform.hpp"

namespace torvix {

namespace {

const QString COLLAPSED_TOGGLE = QStringLiteral("⯈ Detail");
const QString EXPANDED_TOGGLE = QStringLiteral("▼ Detail");
constexpr int MARGIN = 4;
constexpr int BAR_MARGIN = 6;

QLabel* themed_label(QWidget* parent, std::string_view style, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    set_widget_style(*label, style);
    return label;
}

// Scales the icon to physical pixels, then tags it with the ratio so that it still covers
// ICON_SIZE logical pixels. At a ratio of 1.5 the image is scaled to 72 pixels and drawn 48 wide.
// An image that can't be loaded gives a null pixmap.
QPixmap splash_icon(qreal device_pixel_ratio) {
    const QImage image(path_to_qstring(RESOURCE_PATH / "app-icon.png"));
    if (image.isNull()) return {};
    const int pixels = static_cast<int>(SplashDialog::ICON_SIZE * device_pixel_ratio);
    QPixmap pixmap = QPixmap::fromImage(image.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(device_pixel_ratio);
    return pixmap;
}

}  // namespace

// Hands each write of the worker to one of the log's printers on the GUI thread.
class SplashDialog::GuiThreadPrinter final : public IPrinter {
public:
    GuiThreadPrinter(SplashDialog& dialog, IPrinter& target) : dialog_(dialog), target_(target) {}

    // The view is captured without a copy: on_gui() returns only after the write, so the caller's
    // text is still alive when it is read.
    void write(std::string_view text) override {
        dialog_.on_gui([&] { target_.write(text); });
    }
    void writeln(std::string_view text) override {
        dialog_.on_gui([&] { target_.writeln(text); });
    }
    [[nodiscard]] bool is_on_new_line() const override {
        bool on_new_line = true;
        dialog_.on_gui([&] { on_new_line = target_.is_on_new_line(); });
        return on_new_line;
    }

private:
    SplashDialog& dialog_;
    IPrinter& target_;
};

// The printers take references from log_, so log_ must stay declared before them in the class:
// members are initialised in declaration order, whatever the order here.
SplashDialog::SplashDialog(QWidget* parent)
    : QDialog(parent),
      icon_(new QLabel(this)),
      name_(themed_label(this, Style::Generic::TITLE_LABEL, QStringLiteral("Torvix"))),
      subtitle_(themed_label(this, Style::Generic::SUBTITLE_LABEL)),
      bar_(new QProgressBar(this)),
      action_(themed_label(this, Style::Generic::SUBTITLE_LABEL)),
      percentage_(themed_label(this, Style::Generic::SUBTITLE_LABEL, QStringLiteral("0"))),
      percent_sign_(themed_label(this, Style::Generic::SUBTITLE_LABEL, QStringLiteral("%"))),
      category_(themed_label(this, Style::Generic::LABEL)),
      activity_(themed_label(this, Style::Generic::LABEL)),
      toggle_(themed_label(this, Style::Generic::LABEL, COLLAPSED_TOGGLE)),
      log_(new LogText(LOG_HEIGHT_IN_LINES, this)),
      log_area_(new QVBoxLayout),
      normal_printer_(std::make_unique<GuiThreadPrinter>(*this, log_->normal_printer())),
      warning_printer_(std::make_unique<GuiThreadPrinter>(*this, log_->warning_printer())),
      error_printer_(std::make_unique<GuiThreadPrinter>(*this, log_->error_printer())),
      fatal_printer_(std::make_unique<GuiThreadPrinter>(*this, log_->fatal_printer())) {
    setWindowTitle(QStringLiteral("Torvix"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, to_qcolor(Colour::TopLevel::LOG_DIALOG_BACK));
    setPalette(palette);
    setAutoFillBackground(true);
    icon_->setPixmap(splash_icon(devicePixelRatioF()));
    icon_->setFixedSize(ICON_SIZE, ICON_SIZE);
    set_widget_style(*bar_, Style::Generic::PROGRESS_BAR);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    toggle_->setFocusPolicy(Qt::StrongFocus);
    toggle_->setCursor(Qt::PointingHandCursor);
    toggle_->installEventFilter(this);
    log_->hide();
    build_layout();
    toggle_->setFocus(Qt::OtherFocusReason);
}

// Defaulted here because destroying the unique_ptr members needs the complete GuiThreadPrinter,
// which the header only declares.
SplashDialog::~SplashDialog() = default;

void SplashDialog::build_layout() {
    auto* layout = new QVBoxLayout(this);
    layout_ = layout;
    layout->setContentsMargins(PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH, PANEL_BORDER_WIDTH);
    layout->setSpacing(0);

    auto* header = new QGridLayout;
    header->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    header->setHorizontalSpacing(MARGIN * 2);
    header->setVerticalSpacing(0);
    header->addWidget(icon_, 0, 0, 2, 1, Qt::AlignTop);
    header->addWidget(name_, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    header->addWidget(subtitle_, 1, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* bar_row = new QHBoxLayout;
    bar_row->setContentsMargins(BAR_MARGIN, BAR_MARGIN, BAR_MARGIN, BAR_MARGIN);
    bar_row->addWidget(bar_);
    header->addLayout(bar_row, 2, 0, 1, 2);
    header->setColumnStretch(1, 1);
    layout->addLayout(header);

    auto* progress_line = new QHBoxLayout;
    progress_line->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    progress_line->setSpacing(0);
    progress_line->addWidget(action_, 1, Qt::AlignLeft);
    progress_line->addWidget(percentage_, 0, Qt::AlignRight);
    progress_line->addWidget(percent_sign_, 0, Qt::AlignRight);
    layout->addLayout(progress_line);

    auto* activity_line = new QHBoxLayout;
    activity_line->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    activity_line->setSpacing(0);
    category_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    activity_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    activity_line->addWidget(category_, 1);
    activity_line->addWidget(activity_, 1);
    layout->addLayout(activity_line);

    log_area_->setContentsMargins(MARGIN, MARGIN, MARGIN, MARGIN);
    log_area_->setSpacing(MARGIN);
    // A fixed width keeps the clickable area the same for both toggle texts.
    toggle_->setFixedWidth(TOGGLE_WIDTH_IN_CHARACTERS * toggle_->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    log_area_->addWidget(toggle_, 0, Qt::AlignLeft);
    // The box shows sixty columns by twenty lines at the window's natural size and takes any
    // extra room. Its own size hint (a wider text) is ignored across, so that only the columns
    // asked for here set the window's width.
    log_->fill_available_height();
    StyledText& box = log_->textbox();
    // Applies the style before the font and margins are read; otherwise the sizes below could be
    // measured with an unstyled font.
    box.ensurePolished();
    const QMargins margins = box.contentsMargins();
    const int document_margin = static_cast<int>(box.document()->documentMargin());
    // At 8 pixels a digit the sixty columns take 480; the margins and the vertical scroll bar are
    // added on top, so that they don't eat into the columns.
    box.setMinimumSize(LOG_WIDTH_IN_CHARACTERS * QFontMetrics(box.font()).horizontalAdvance(QLatin1Char('0')) +
                           margins.left() + margins.right() + 2 * document_margin +
                           box.verticalScrollBar()->sizeHint().width(),
                       box.height_for_lines(LOG_HEIGHT_IN_LINES));
    box.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    log_area_->addWidget(log_, 1);
    layout->addLayout(log_area_, 1);
    // Not resizable while the log is hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// A step may capture the caller's locals by reference, since both branches finish it before
// returning. A call from the worker needs the GUI thread to be running an event loop, or it waits
// forever. A step that calls on_gui() again takes the direct branch.
void SplashDialog::on_gui(const std::function<void()>& step) {
    if (QThread::currentThread() == thread()) {
        step();
    } else {
        // Waiting for our own thread would deadlock, so this is only for the worker.
        QMetaObject::invokeMethod(this, step, Qt::BlockingQueuedConnection);
    }
}

void SplashDialog::set_subtitle_text(std::string_view text) {
    on_gui([&] { subtitle_->setText(to_qstring(text)); });
}

// The old category and activity belong to the previous action, so they go in the same step, with
// no repaint in between.
void SplashDialog::set_action_text(std::string_view text) {
    on_gui([&] {
        action_->setText(to_qstring(text));
        category_->clear();
        activity_->clear();
    });
}

// The colon is added here, so category_text() returns it too: "Images" is read back as "Images:".
void SplashDialog::set_activity_category(std::string_view text) {
    on_gui([&] {
        category_->setText(to_qstring(text) + QLatin1Char(':'));
        activity_->clear();
    });
}

void SplashDialog::set_activity_text(std::string_view text) {
    on_gui([&] { activity_->setText(to_qstring(text)); });
}

// Expects 0 to 100. QProgressBar ignores a value outside its range, while the label shows whatever
// number it is given.
void SplashDialog::set_progress_percentage(int percentage) {
    on_gui([&] {
        bar_->setValue(percentage);
        percentage_->setText(QString::number(percentage));
    });
}

IPrinter& SplashDialog::normal_printer() { return *normal_printer_; }
IPrinter& SplashDialog::warning_printer() { return *warning_printer_; }
IPrinter& SplashDialog::error_printer() { return *error_printer_; }

// Only records the request; leave_scope() acts on it. The last call decides whether the log is
// opened, and nothing here withdraws a request.
void SplashDialog::prompt_on_exit(bool show_log) {
    on_gui([&] {
        prompt_on_exit_ = true;
        prompt_with_log_ = show_log;
    });
}

void SplashDialog::print_warning_and_prompt_on_exit(std::string_view message) {
    warning_printer_->writeln(message);
    prompt_on_exit(true);
}

void SplashDialog::print_fatal_and_prompt_on_exit(std::string_view message) {
    fatal_printer_->writeln(message);
    prompt_on_exit(true);
}

void SplashDialog::enter_scope() {
    on_gui([&] {
        show();
        wait_until_exposed(*this);
    });
}

// The prompt runs inside the step, so a calling worker stays blocked until the user closes the
// window, while the nested loop keeps handling GUI events.
void SplashDialog::leave_scope() {
    on_gui([&] {
        if (prompt_on_exit_) run_prompt();
        hide();
    });
}

// Waits until the dialog finishes. OK calls close(), closeEvent() passes the event to QDialog,
// which calls reject(), and that emits finished() and quits the loop. The button is built by the
// first prompt and reused by a later one.
void SplashDialog::run_prompt() {
    if (prompt_with_log_ && !log_expanded_) set_log_expanded(true);
    if (ok_button_ == nullptr) {
        ok_button_ = new QPushButton(QStringLiteral("OK"), this);
        set_widget_style(*ok_button_, Style::Generic::BUTTON);
        ok_button_->setAutoDefault(false);
        auto* ok_row = new QHBoxLayout;
        ok_row->setContentsMargins(MARGIN, 0, MARGIN, MARGIN);
        ok_row->addWidget(ok_button_, 0, Qt::AlignHCenter);
        layout_->addLayout(ok_row);
        connect(ok_button_, &QPushButton::clicked, this, [this] { close(); });
    }
    // Must be set before the loop starts: until then closeEvent() and reject() refuse to close the
    // dialog, and the loop could not end.
    prompting_ = true;
    if (!isVisible()) show();
    // Shown at once, so that the size worked out next already counts the button's row.
    ok_button_->show();
    // The window grows by the button's row rather than letting it cover the log's last lines.
    if (log_expanded_) fit_open_window();
    ok_button_->setFocus(Qt::OtherFocusReason);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // Emitted before exec(), and a quit() made before exec() has no effect, so a directly
    // connected slot must queue its closing of the dialog.
    emit prompt_shown();
    loop.exec();
    prompting_ = false;
}

// Call this on the GUI thread: unlike the progress setters it doesn't go through on_gui().
void SplashDialog::set_log_expanded(bool expanded) {
    if (expanded == log_expanded_) return;
    log_expanded_ = expanded;
    toggle_->setText(expanded ? EXPANDED_TOGGLE : COLLAPSED_TOGGLE);
    log_->setVisible(expanded);
    if (expanded) {
        // SetFixedSize has pinned both the minimum and the maximum size. The constraint goes
        // first, so that the layout doesn't pin them again; then the maximum is lifted, and
        // fit_open_window() replaces the minimum.
        layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        fit_open_window();
    } else {
        // Back to the natural size, fixed again.
        layout()->setSizeConstraint(QLayout::SetFixedSize);
        adjustSize();
    }
}

// Activating first brings the hints up to date with widgets just shown or added. The window only
// grows: at 500 by 300 with a hint of 480 by 420 it becomes 500 by 420.
void SplashDialog::fit_open_window() {
    layout()->activate();
    setMinimumSize(layout()->minimumSize());
    resize(size().expandedTo(layout()->sizeHint()));
}

// Makes the label act as a button: releasing a mouse button on it, or pressing Space while it has
// focus, toggles the log. Returning true keeps the event from going further.
bool SplashDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toggle_) {
        const bool clicked = event->type() == QEvent::MouseButtonRelease;
        const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (clicked || space) {
            set_log_expanded(!log_expanded_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog calls this for Escape as well, so the guard keeps that key from hiding the window before
// the prompt.
void SplashDialog::reject() {
    if (prompting_) QDialog::reject();
}

void SplashDialog::closeEvent(QCloseEvent* event) {
    if (!prompting_) {
        // Until the prompt, the close button only redraws the window.
        event->ignore();
        update();
        return;
    }
    QDialog::closeEvent(event);
}

void SplashDialog::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    paint_panel_border(*this, Colour::TopLevel::LOG_DIALOG_BACK);
}

// These read the widgets directly, without on_gui(), so they are for the GUI thread.
QString SplashDialog::subtitle_text() const { return subtitle_->text(); }
QString SplashDialog::action_text() const { return action_->text(); }
QString SplashDialog::category_text() const { return category_->text(); }
QString SplashDialog::activity_text() const { return activity_->text(); }
int SplashDialog::progress_value() const { return bar_->value(); }
QString SplashDialog::detail_toggle_text() const { return toggle_->text(); }

}  // namespace torvix
