#include "client/view/gui/dialogs/query_progress_dialog.hpp"

#include <algorithm>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_constants.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/util/number_text.hpp"

namespace torvix {

QueryProgressDialog::QueryProgressDialog(QWidget* parent, std::int64_t number_of_teases)
    : ModalDialog(parent, ModalDialogOptions{.width = WIDTH,
                                             .height = HEIGHT,
                                             .title = "Searching...",
                                             .resizeable = false,
                                             .closeable = false}),
      number_of_teases_(number_of_teases),
      percentage_label_(new QLabel(QStringLiteral("0%"), &content_frame())),
      bar_(new QProgressBar(&content_frame())) {
    set_widget_style(*percentage_label_, Style::Generic::LABEL);
    percentage_label_->setAlignment(Qt::AlignCenter);
    set_widget_style(*bar_, Style::Generic::PROGRESS_BAR);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* count_label = new QLabel(
        to_qstring("Searching " + with_thousands_commas(static_cast<std::int64_t>(number_of_teases)) + " teases"),
        &content_frame());
    count_label->setObjectName(QStringLiteral("query_progress_count"));
    set_widget_style(*count_label, Style::Generic::LABEL);
    count_label->setAlignment(Qt::AlignCenter);

    auto* layout = new QVBoxLayout(&content_frame());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    layout->addWidget(percentage_label_);
    layout->addWidget(bar_);
    layout->addWidget(count_label);
    layout->addStretch(1);
    // The content keeps the room of the usual size: a button added later (the stoppable
    // dialog's Cancel) gets a row of its own below it. A large count needs more than the usual
    // width; the text is never cut off.
    content_frame().setMinimumHeight(HEIGHT - 2 * (PANEL_BORDER_WIDTH + PANEL_PADDING_Y));
    grow_to_fit_content();
    present();
}

void QueryProgressDialog::show_progress(int percentage_complete) {
    percentage_label_->setText(QString::number(percentage_complete) + QLatin1Char('%'));
    if (!is_bar_per_tease_) bar_->setValue(percentage_complete);
    // Draw now; user input waits until the query is over.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QueryProgressDialog::show_teases_searched(std::int64_t teases_searched) {
    // A bar counts in int; very large catalogues are shown in proportion.
    constexpr std::int64_t BAR_STEPS_LIMIT = 1'000'000;
    const std::int64_t steps = std::clamp<std::int64_t>(number_of_teases_, 1, BAR_STEPS_LIMIT);
    if (!is_bar_per_tease_) {
        is_bar_per_tease_ = true;
        bar_->setRange(0, static_cast<int>(steps));
    }
    const std::int64_t searched = std::clamp<std::int64_t>(teases_searched, 0, std::max<std::int64_t>(number_of_teases_, 0));
    bar_->setValue(static_cast<int>(number_of_teases_ > 0 ? searched * steps / number_of_teases_ : 0));
}

QString QueryProgressDialog::percentage_text() const { return percentage_label_->text(); }

int QueryProgressDialog::bar_value() const { return bar_->value(); }

}  // namespace torvix
