#pragma once

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

class QWidget;

namespace torvix {

// The progress shown for one run of a query; the run ends when it is destroyed.
class IQueryRunProgress {
public:
    virtual ~IQueryRunProgress() = default;
    virtual void show_progress(int percentage_complete) = 0;
    // The count of teases searched so far, for progress finer than whole percents.
    virtual void show_teases_searched(std::int64_t /*teases_searched*/) {}
};

struct QueryRunPrompt {
    bool is_error = false;
    std::string title;
    std::string headline;
    std::string detail;
};

// What the query panel shows around a run: the progress while it lasts, whose stop request the
// executor watches, and a prompt afterwards when something needs saying.
class IQueryRunDialogs {
public:
    virtual ~IQueryRunDialogs() = default;
    [[nodiscard]] virtual std::unique_ptr<IQueryRunProgress> open_progress(QWidget& parent,
                                                                           std::int64_t number_of_teases,
                                                                           std::stop_source stop_source) = 0;
    virtual void show_prompt(QWidget& parent, const QueryRunPrompt& prompt) = 0;
};

// The application's dialogs: the query-progress dialog with a Cancel button under the wait
// cursor, and a prompt that stays open while the panel goes on.
class QueryRunDialogs final : public IQueryRunDialogs {
public:
    [[nodiscard]] std::unique_ptr<IQueryRunProgress> open_progress(QWidget& parent, std::int64_t number_of_teases,
                                                                   std::stop_source stop_source) override;
    void show_prompt(QWidget& parent, const QueryRunPrompt& prompt) override;
};

}  // namespace torvix
