#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace torvix {

// Where a fetch puts its content as it arrives, so that a large download never has to be held
// whole in memory.
class IContentSink {
public:
    virtual ~IContentSink() = default;

    // Takes the next piece of the content; the reason when it cannot, which ends the fetch.
    [[nodiscard]] virtual std::optional<std::string> try_write(std::string_view data) = 0;
};

// Keeps the content in memory: for documents, which their fetch's size limit keeps small.
class StringContentSink final : public IContentSink {
public:
    [[nodiscard]] std::optional<std::string> try_write(std::string_view data) override {
        content_ += data;
        return std::nullopt;
    }

    [[nodiscard]] const std::string& content() const { return content_; }
    [[nodiscard]] std::string take() { return std::move(content_); }

private:
    std::string content_;
};

}  // namespace torvix
