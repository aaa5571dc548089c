#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/util/number_text.hpp"

namespace torvix {

// The answer of every fetch: fetching never raises, it reports one line instead.
struct ScrapeResult {
    std::optional<std::string> error_message;
    // Set only when the server answered with a redirect that named a target.
    std::optional<std::string> redirection_url;
    // The fetched bytes on success; empty otherwise.
    std::string content;

    [[nodiscard]] bool succeeded() const { return !error_message.has_value(); }

    static ScrapeResult success(std::string content) {
        ScrapeResult result;
        result.content = std::move(content);
        return result;
    }

    static ScrapeResult failure(std::string error_message,
                                std::optional<std::string> redirection_url = std::nullopt) {
        ScrapeResult result;
        result.error_message = std::move(error_message);
        result.redirection_url = std::move(redirection_url);
        return result;
    }
};

// The line of a fetch that a requested stop ended.
inline constexpr std::string_view FETCH_CANCELLED_MESSAGE = "Fetch cancelled";

// The line of a fetch whose content passed its limit, `what` naming the content.
inline std::string size_limit_message(std::string_view what, std::uint64_t limit) {
    return std::string(what) + " exceeds the size limit of " + with_thousands_commas(limit) + " bytes";
}

// Progress of a fetch: each call carries a line to show, a whole percentage from 0 to 100, or
// (where both belong to one step) both.
using ScrapeProgressCallback =
    std::function<void(const std::optional<std::string>& message, std::optional<int> percentage_complete)>;

// Receives the lines written when fetchers are closed.
using ScrapeCloseCallback = std::function<void(const std::string& line)>;

}  // namespace torvix
