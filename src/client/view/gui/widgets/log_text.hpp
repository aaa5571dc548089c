#pragma once

#include <QFrame>
#include <QTextCharFormat>
#include <string_view>

#include "common/output/print/debug_printer.hpp"
#include "common/output/print/printer.hpp"

namespace torvix {

class StyledText;
class LogText;

// Writes into a log view; the printers of one view share its output.
class LogTextPrinter final : public IPrinter {
public:
    explicit LogTextPrinter(LogText& log) : log_(log) {}
    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override;

private:
    LogText& log_;
};

// Starts every call with a coloured prefix word ("Warning", "Error", "FATAL") and ": ", and
// counts its calls.
class PrefixedLogPrinter final : public IPrinter {
public:
    PrefixedLogPrinter(LogText& log, QString prefix, QTextCharFormat prefix_format)
        : log_(log), prefix_(std::move(prefix)), prefix_format_(std::move(prefix_format)) {}
    void write(std::string_view text) override;
    void writeln(std::string_view text = {}) override;
    [[nodiscard]] bool is_on_new_line() const override;
    [[nodiscard]] int call_count() const { return call_count_; }

private:
    void write_prefix();

    LogText& log_;
    QString prefix_;
    QTextCharFormat prefix_format_;
    int call_count_ = 0;
};

// A framed, read-only log of a few lines that serves as a set of printers.
class LogText : public QFrame {
    Q_OBJECT

public:
    explicit LogText(int display_line_count = 3, QWidget* parent = nullptr);

    [[nodiscard]] StyledText& textbox() { return *textbox_; }

    // The box takes whatever height its container offers instead of its line count.
    void fill_available_height();
    [[nodiscard]] IPrinter& normal_printer() { return normal_printer_; }
    [[nodiscard]] PrefixedLogPrinter& warning_printer() { return warning_printer_; }
    [[nodiscard]] PrefixedLogPrinter& error_printer() { return error_printer_; }
    [[nodiscard]] PrefixedLogPrinter& fatal_printer() { return fatal_printer_; }
    [[nodiscard]] DebugPrinter& debug_printer() { return debug_printer_; }
    [[nodiscard]] bool any_warnings_or_errors() const;

    // Appends text in a format and shows it at once.
    void append(std::string_view text, const QTextCharFormat& format = {});
    void append(const QString& text, const QTextCharFormat& format);
    [[nodiscard]] bool ends_with_line_feed() const { return ends_with_line_feed_; }

private:
    StyledText* textbox_;
    bool ends_with_line_feed_ = true;
    LogTextPrinter normal_printer_;
    PrefixedLogPrinter warning_printer_;
    PrefixedLogPrinter error_printer_;
    PrefixedLogPrinter fatal_printer_;
    DebugPrinter debug_printer_;
};

}  // namespace torvix
