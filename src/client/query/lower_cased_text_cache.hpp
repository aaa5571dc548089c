#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/database/tease.hpp"

namespace torvix {

// The lower-cased short texts of one tease that the plain-text conditions compare.
struct LowerCasedFields {
    std::string title;
    std::string summary;
    std::string author_name;
    std::string thumbnail;
    std::vector<std::string> list_of_tags;
};

// The lower-cased texts of a tease's pages, in page order, kept one after another in a single
// block: hundreds of megabytes of page text would otherwise cost one allocation per page.
class LowerCasedPageTexts {
public:
    LowerCasedPageTexts() = default;
    explicit LowerCasedPageTexts(const Tease& tease);

    [[nodiscard]] std::size_t size() const { return ends_.size(); }
    [[nodiscard]] bool empty() const { return ends_.empty(); }
    [[nodiscard]] std::string_view operator[](std::size_t index) const {
        const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view{text_}.substr(begin, ends_[index] - begin);
    }

    [[nodiscard]] std::vector<std::string> to_vector() const;

private:
    std::string text_;
    std::vector<std::uint32_t> ends_;
};

// Lower-cased texts of a catalogue, made once per tease on first request and then kept, so that
// repeated queries over hundreds of megabytes of page text never lower-case a page twice. The
// short fields and the page texts are made separately, so queries that never read the pages
// never pay for them. Requests may come from several threads at once. The catalogue must outlive
// the cache.
class LowerCasedTextCache {
public:
    explicit LowerCasedTextCache(std::span<const Tease> list_of_teases);
    LowerCasedTextCache(const LowerCasedTextCache&) = delete;
    LowerCasedTextCache& operator=(const LowerCasedTextCache&) = delete;

    // The texts of a tease of this catalogue; null for a tease that is not part of it.
    [[nodiscard]] const LowerCasedFields* try_get_fields(const Tease& tease) const;
    // The page texts, in page order; null for a tease that is not part of the catalogue.
    [[nodiscard]] const LowerCasedPageTexts* try_get_page_texts(const Tease& tease) const;

    // True when the cache was made for exactly this catalogue.
    [[nodiscard]] bool is_for(std::span<const Tease> list_of_teases) const;

private:
    struct Slot {
        std::once_flag fields_once;
        std::once_flag pages_once;
        LowerCasedFields fields;
        LowerCasedPageTexts page_texts;
    };

    [[nodiscard]] Slot* try_find_slot(const Tease& tease) const;

    std::span<const Tease> list_of_teases_;
    std::unique_ptr<Slot[]> slots_;
};

[[nodiscard]] LowerCasedFields lower_case_fields(const Tease& tease);
[[nodiscard]] LowerCasedPageTexts lower_case_page_texts(const Tease& tease);

}  // namespace torvix
