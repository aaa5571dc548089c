/*
 * Measures a line by laying out a one-letter document without margins and rounding its height up
 * to whole pixels.
 */
#include "client/view/gui/widgets/text_metrics.hpp"

#include <QTextDocument>
#include <QtMath>

namespace torvix {

int text_line_height(const QFont& font) {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(QStringLiteral("X"));
    return qCeil(document.size().height());
}

}  // namespace torvix
