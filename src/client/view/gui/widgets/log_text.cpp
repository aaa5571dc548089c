/*
 * Shows messages in a read-only text box and offers one printer for plain text and others that put
 * a coloured word in front. Each printer ends up in LogText::append, which inserts at the end,
 * scrolls down and repaints. The printers share one flag that tells whether the log ends with a
 * line feed, so each of them knows about the others' output.
 */
#include "client/view/gui/widgets/log_text.hpp"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QTextCursor>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/theme_colours.hpp"
#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

namespace {

QTextCharFormat prefix_format(const HexColour& foreground, const HexColour& background) {
    QTextCharFormat format;
    format.setForeground(to_qcolor(foreground));
    format.setBackground(to_qcolor(background));
    return format;
}

const QString PREFIX_SEPARATOR = QStringLiteral(": ");

}  // namespace

void LogTextPrinter::write(std::string_view text) {
    log_.append(text);
}

void LogTextPrinter::writeln(std::string_view text) {
    // Text and line feed go in as one piece, which costs one repaint, and an empty text still ends
    // the line although append ignores empty strings.
    log_.append(std::string(text) + "\n");
}

bool LogTextPrinter::is_on_new_line() const {
    return log_.ends_with_line_feed();
}

// Both write and writeln come through here once per call, so the count that any_warnings_or_errors
// reads goes up even when the text is empty.
void PrefixedLogPrinter::write_prefix() {
    ++call_count_;
    log_.append(prefix_, prefix_format_);
    // The empty format ends the prefix colours at the word itself.
    log_.append(PREFIX_SEPARATOR, {});
}

void PrefixedLogPrinter::write(std::string_view text) {
    write_prefix();
    log_.append(text);
}

void PrefixedLogPrinter::writeln(std::string_view text) {
    write_prefix();
    log_.append(std::string(text) + "\n");
}

bool PrefixedLogPrinter::is_on_new_line() const {
    return log_.ends_with_line_feed();
}

// The debug printer is built from the normal printer, so it has to stay declared after it in the
// class.
LogText::LogText(int display_line_count, QWidget* parent)
    : QFrame(parent),
      textbox_(new StyledText(StyledTextOptions{.style = "Log.XText", .height = display_line_count}, this)),
      normal_printer_(*this),
      warning_printer_(*this, QStringLiteral("Warning"),
                       prefix_format(Colour::LogText::WARNING_FORE, Colour::LogText::WARNING_BACK)),
      error_printer_(*this, QStringLiteral("Error"),
                     prefix_format(Colour::LogText::ERROR_FORE, Colour::LogText::ERROR_BACK)),
      fatal_printer_(*this, QStringLiteral("FATAL"),
                     prefix_format(Colour::LogText::FATAL_FORE, Colour::LogText::FATAL_BACK)),
      debug_printer_(normal_printer_) {
    apply_frame_style(*this, "Log.XFrame");
    // The user reads the log; only the printers write to it.
    textbox_->setReadOnly(true);
    textbox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(textbox_);
}

void LogText::fill_available_height() {
    // Both the text box and the frame around it have to give way: the box loses its height limits,
    // QWIDGETSIZE_MAX being Qt's value for no maximum, and both get an expanding policy.
    textbox_->setMinimumHeight(0);
    textbox_->setMaximumHeight(QWIDGETSIZE_MAX);
    textbox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

bool LogText::any_warnings_or_errors() const {
    return warning_printer_.call_count() > 0 || error_printer_.call_count() > 0 || fatal_printer_.call_count() > 0;
}

void LogText::append(std::string_view text, const QTextCharFormat& format) {
    append(to_qstring(text), format);
}

void LogText::append(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty()) return;
    // A cursor on the document can insert although the box is read-only, since that mode only bars
    // editing by the user.
    QTextCursor cursor(textbox_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
    // Only the last character counts: "a\nb" leaves the flag false. An empty text has returned
    // above and leaves the flag as it was.
    ends_with_line_feed_ = text.endsWith(QLatin1Char('\n'));
    QScrollBar& scroll_bar = *textbox_->verticalScrollBar();
    // Read after the insertion, because the new text may have raised the maximum.
    scroll_bar.setValue(scroll_bar.maximum());
    // Paint now rather than on the next turn of the event loop, so that a long operation that
    // writes between its steps shows each line at once, without re-entering the loop.
    textbox_->viewport()->repaint();
}

}  // namespace torvix
