#include "client/view/gui/dialogs/query_progress_dialog.hpp"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_styles.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "common/util/number_text.hpp"

namespace torvix {

QueryProgressDialog::QueryProgressDialog(QWidget* parent, std::int64_t number_of_teases)
    : ModalDialog(parent, ModalDialogOptions{.width = 200,
                                             .height = 100,
                                             .title = "Searching...",
                                             .resizeable = false,
                                             .closeable = false}),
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
    layout->addStretch(1);
    layout->addWidget(percentage_label_);
    layout->addWidget(bar_);
    layout->addWidget(count_label);
    layout->addStretch(1);
    present();
}

void QueryProgressDialog::show_progress(int percentage_complete) {
    percentage_label_->setText(QString::number(percentage_complete) + QLatin1Char('%'));
    bar_->setValue(percentage_complete);
    // Draw now; user input waits until the query is over.
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString QueryProgressDialog::percentage_text() const { return percentage_label_->text(); }

int QueryProgressDialog::bar_value() const { return bar_->value(); }

}  // namespace torvix
