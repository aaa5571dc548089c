#pragma once

#include <QList>
#include <QObject>
#include <QTextLayout>
#include <optional>
#include <utility>

class QTextEdit;

namespace torvix {

// Colours a text through the formats of its block layouts, the way a highlighter does: they are
// drawn in the one pass that draws the text, they leave the text, its undo steps and its change
// signal alone, and Qt keeps the shaped glyphs between paints. Only the ranges in and near the
// part in view are set, so a long text costs no more to lay out and draw than a plain one;
// scrolling further brings the others in. Ranges are document positions (UTF-16 units); where
// they overlap, later ones win.
class VisibleFormats : public QObject {
public:
    // Characters kept formatted beyond the part in view on either side, at least.
    static constexpr int MARGIN = 1024;

    explicit VisibleFormats(QTextEdit& text_edit);

    // Replaces every range; `around` is a position that is or will be in view (the caret), for a
    // text whose layout is not yet up to date.
    void set_ranges(QList<QTextLayout::FormatRange> ranges, std::optional<int> around = std::nullopt);
    // The same, for a text about to be replaced: set when the new text arrives, before it is laid
    // out, so that it is laid out once; or at the latest by apply_pending().
    void set_ranges_with_next_text(QList<QTextLayout::FormatRange> ranges, int around, int text_length);
    void apply_pending();
    [[nodiscard]] const QList<QTextLayout::FormatRange>& ranges() const { return ranges_; }

    // The range of positions now formatted.
    [[nodiscard]] std::optional<std::pair<int, int>> formatted_window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] std::pair<int, int> visible_positions() const;
    void follow_view();
    void apply(std::pair<int, int> window);

    QTextEdit& text_edit_;
    QList<QTextLayout::FormatRange> ranges_;
    std::optional<std::pair<int, int>> window_;
    // Where the next text will be in view, and its length in UTF-16 units.
    std::optional<std::pair<int, int>> pending_;
    bool is_applying_ = false;
};

// Sets the format ranges on the document's block layouts; only blocks whose formats change are
// laid out again.
void set_text_format_ranges(QTextDocument& document, const QList<QTextLayout::FormatRange>& ranges);

// The formats now set, in document positions, block by block.
[[nodiscard]] QList<QTextLayout::FormatRange> text_format_ranges(const QTextDocument& document);

}  // namespace torvix
