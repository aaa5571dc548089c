#pragma once

#include <QPointer>
#include <vector>

#include "client/view/gui/widgets/styled_text.hpp"

namespace torvix {

// The summary texts of cards that left the view, kept hidden for the next cards to show. A new
// themed text costs a style sheet parse and a polish; refilling a kept one costs only its text.
// Never holds more texts than there were cards at once; the canvas, their Qt parent, owns them.
class SummaryTextPool {
public:
    SummaryTextPool() = default;
    SummaryTextPool(const SummaryTextPool&) = delete;
    SummaryTextPool& operator=(const SummaryTextPool&) = delete;

    // A kept text, emptied and scrolled to its start, or none if there is none left.
    [[nodiscard]] StyledText* take();
    void give_back(StyledText& text);
    [[nodiscard]] std::size_t size() const { return spare_.size(); }

private:
    std::vector<QPointer<StyledText>> spare_;
};

}  // namespace torvix
