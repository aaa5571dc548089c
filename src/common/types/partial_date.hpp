#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/util/torvix_error.hpp"

namespace torvix {

// A partial date names a whole year, a whole month or one day.
enum class Granularity { HAS_YEAR = 1, HAS_MONTH = 2, HAS_DAY = 3 };

// A text that is no partial date; the message is the reason only.
class PartialDateError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

// A year, a month or a day, compared with full dates as the whole period it names:
// "=" means within it, ">" after its end, ">=" from its start, "<" before its start and "<="
// up to its end.
class PartialDate {
public:
    // The base date is the first day of the period (month and day default to 1).
    PartialDate(std::chrono::year_month_day base_date, Granularity granularity)
        : base_date_(base_date), granularity_(granularity) {}

    // Parses "yyyy", "yyyy-m(m)" or "yyyy-m(m)-d(d)". Throws PartialDateError with the reason.
    static PartialDate parse(std::string_view text);
    // The same without throwing; the reason goes to `reason` when given.
    static std::optional<PartialDate> try_parse(std::string_view text, std::string* reason = nullptr);

    [[nodiscard]] Granularity granularity() const { return granularity_; }
    [[nodiscard]] std::chrono::year_month_day base_date() const { return base_date_; }
    [[nodiscard]] int year() const { return static_cast<int>(base_date_.year()); }
    [[nodiscard]] unsigned month() const { return static_cast<unsigned>(base_date_.month()); }
    [[nodiscard]] unsigned day() const { return static_cast<unsigned>(base_date_.day()); }

    [[nodiscard]] bool is_eq(std::chrono::year_month_day date) const { return compare(date) == 0; }
    [[nodiscard]] bool is_gt(std::chrono::year_month_day date) const { return compare(date) > 0; }
    [[nodiscard]] bool is_lt(std::chrono::year_month_day date) const { return compare(date) < 0; }
    [[nodiscard]] bool is_ge(std::chrono::year_month_day date) const { return compare(date) >= 0; }
    [[nodiscard]] bool is_le(std::chrono::year_month_day date) const { return compare(date) <= 0; }

    friend bool operator==(const PartialDate&, const PartialDate&) = default;

private:
    // The date against the period: negative before it, zero within it, positive after it.
    [[nodiscard]] int compare(std::chrono::year_month_day date) const;

    std::chrono::year_month_day base_date_;
    Granularity granularity_;
};

}  // namespace torvix
