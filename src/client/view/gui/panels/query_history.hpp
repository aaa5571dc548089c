#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace torvix {

// The queries run in this session, recalled one by one as a shell recalls its commands. Going
// back from the text being edited keeps that text as a draft, which going forward past the
// newest query brings back.
class QueryHistory {
public:
    // Remembers a query that was run and ends any recall. A query equal to the newest one is
    // kept once.
    void add(const std::string& query);

    // The query before the one shown (the newest when none is shown yet); nothing at the oldest
    // or when no query was run.
    [[nodiscard]] std::optional<std::string> previous(const std::string& current_text);
    // The query after the one shown, or the draft past the newest; nothing when not recalling.
    [[nodiscard]] std::optional<std::string> next();

    [[nodiscard]] const std::vector<std::string>& list_of_queries() const { return list_of_queries_; }

private:
    std::vector<std::string> list_of_queries_;
    // Index of the query shown while recalling.
    std::optional<std::size_t> position_;
    std::string draft_;
};

}  // namespace torvix
