/*
 * Gives widgets their looks by naming a style in the dynamic property tvxStyle, and supplies the
 * text line height and the colours of log prefixes. The theme functions all end in one helper, so
 * a change to how a style is applied is made there.
 */
#include "client/view/gui/widgets/theme_adapter.hpp"

#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QtMath>

namespace torvix {

namespace {

// Tags a widget with its style name for the application style sheet and re-polishes it.
void tag_with_style(QWidget& widget, const std::string& style) {
    widget.setProperty("tvxStyle", QString::fromStdString(style));
    // Property selectors of a style sheet are matched when a widget is polished, so a changed
    // property takes effect only after this pair of calls.
    widget.style()->unpolish(&widget);
    widget.style()->polish(&widget);
}

}  // namespace

void theme_text(QTextEdit& text, const std::string& style) { tag_with_style(text, style); }
void theme_frame(QWidget& frame, const std::string& style) { tag_with_style(frame, style); }
void theme_canvas(QWidget& canvas, const std::string& style) { tag_with_style(canvas, style); }
void theme_label(QWidget& label, const std::string& style) { tag_with_style(label, style); }

int text_line_height(const QFont& font) {
    QTextDocument document;
    // The default margin would otherwise be counted above and below the line.
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setPlainText(QStringLiteral("X"));
    return qCeil(document.size().height());
}

LogPrefixColours warning_prefix_colours() { return {QColor(0xFF, 0xFF, 0xDD), QColor(0x44, 0x44, 0x00)}; }
LogPrefixColours error_prefix_colours() { return {QColor(0xFF, 0xDD, 0xDD), QColor(0x44, 0x00, 0x00)}; }
LogPrefixColours fatal_prefix_colours() { return {QColor(0xFF, 0xFF, 0xFF), QColor(0x88, 0x00, 0x00)}; }

}  // namespace torvix
