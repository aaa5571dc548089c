#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

#include <QColor>
#include <QList>
#include <QRect>

#include "client/view/gui/widgets/wrapped_text.hpp"

namespace torvix {

// The read-only text of the query panel that shows the query with its variables expanded. Over
// its colours it marks the part that belongs to the input token under the caret: a dark
// background beneath the coloured characters and a groove around it. The mark is painted, not
// set as a format, so moving it lays nothing out again and it never hides the colours.
class ExpansionText : public WrappedText {
    Q_OBJECT

public:
    static constexpr int TOKEN_BORDER_WIDTH = 2;
    // A run without spaces longer than this is broken anywhere: breaking between words would look
    // for the end of the run again on every line.
    static constexpr std::size_t LONGEST_WRAPPED_WORD = 2000;

    explicit ExpansionText(const WrappedTextOptions& options, QWidget* parent = nullptr);

    // Replaces the text, choosing the wrapping for it.
    void show_text(std::string_view text);

    // The marked range in UTF-16 positions of the document, or none.
    void set_token_mark(std::optional<std::pair<int, int>> range);
    [[nodiscard]] std::optional<std::pair<int, int>> token_mark() const { return token_mark_; }

    // Where the mark shows in the viewport, one rectangle per display line it covers, for the
    // lines that meet the given part of the viewport.
    [[nodiscard]] QList<QRect> token_mark_rects(const QRect& visible) const;

    [[nodiscard]] static QColor token_background();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void update_token_mark();

    std::optional<std::pair<int, int>> token_mark_;
};

// The length in bytes of the longest run of characters other than spaces, tabs and line feeds.
[[nodiscard]] std::size_t longest_run_without_spaces(std::string_view text);

}  // namespace torvix
