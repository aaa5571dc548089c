#include "client/view/gui/panels/summary_text_pool.hpp"

#include <QScrollBar>

namespace torvix {

StyledText* SummaryTextPool::take() {
    while (!spare_.empty()) {
        StyledText* text = spare_.back().data();
        spare_.pop_back();
        if (text == nullptr) continue;
        // Also drops the undo history, so a reused text grows no longer than a new one.
        text->clear();
        text->verticalScrollBar()->setValue(0);
        return text;
    }
    return nullptr;
}

void SummaryTextPool::give_back(StyledText& text) {
    text.hide();
    spare_.emplace_back(&text);
}

}  // namespace torvix
