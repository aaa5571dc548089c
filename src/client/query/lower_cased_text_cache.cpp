#include "client/query/lower_cased_text_cache.hpp"

#include <functional>
#include <limits>
#include <stdexcept>

#include "client/query/text_search.hpp"

namespace torvix {

LowerCasedFields lower_case_fields(const Tease& tease) {
    LowerCasedFields fields;
    fields.title = lower_case_text(tease.title());
    fields.summary = lower_case_text(tease.summary());
    fields.author_name = lower_case_text(tease.author().name());
    fields.thumbnail = lower_case_text(tease.thumbnail());
    fields.list_of_tags.reserve(tease.list_of_tags().size());
    for (const auto& tag : tease.list_of_tags()) fields.list_of_tags.push_back(lower_case_text(tag));
    return fields;
}

LowerCasedPageTexts::LowerCasedPageTexts(const Tease& tease) {
    const auto& pages = tease.list_of_pages();
    std::size_t total = 0;
    for (const TeasePage& page : pages) total += page.text.size();
    text_.reserve(total);
    ends_.reserve(pages.size());
    for (const TeasePage& page : pages) {
        text_ += lower_case_text(page.text);
        if (text_.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("Page text of one tease too long to search");
        }
        ends_.push_back(static_cast<std::uint32_t>(text_.size()));
    }
    // A few code points lengthen when lower-cased; do not keep the slack of a grown block.
    if (text_.capacity() > text_.size() + text_.size() / 16) text_.shrink_to_fit();
}

std::vector<std::string> LowerCasedPageTexts::to_vector() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) texts.emplace_back((*this)[i]);
    return texts;
}

LowerCasedPageTexts lower_case_page_texts(const Tease& tease) {
    return LowerCasedPageTexts(tease);
}

LowerCasedTextCache::LowerCasedTextCache(std::span<const Tease> list_of_teases)
    : list_of_teases_(list_of_teases), slots_(std::make_unique<Slot[]>(list_of_teases.size())) {}

LowerCasedTextCache::Slot* LowerCasedTextCache::try_find_slot(const Tease& tease) const {
    const Tease* const address = &tease;
    const Tease* const begin = list_of_teases_.data();
    const Tease* const end = begin + list_of_teases_.size();
    // std::less gives a total order even for pointers into different arrays.
    if (std::less<const Tease*>{}(address, begin) || !std::less<const Tease*>{}(address, end)) return nullptr;
    return &slots_[static_cast<std::size_t>(address - begin)];
}

const LowerCasedFields* LowerCasedTextCache::try_get_fields(const Tease& tease) const {
    Slot* const slot = try_find_slot(tease);
    if (slot == nullptr) return nullptr;
    std::call_once(slot->fields_once, [&] { slot->fields = lower_case_fields(tease); });
    return &slot->fields;
}

const LowerCasedPageTexts* LowerCasedTextCache::try_get_page_texts(const Tease& tease) const {
    Slot* const slot = try_find_slot(tease);
    if (slot == nullptr) return nullptr;
    std::call_once(slot->pages_once, [&] { slot->page_texts = lower_case_page_texts(tease); });
    return &slot->page_texts;
}

bool LowerCasedTextCache::is_for(std::span<const Tease> list_of_teases) const {
    return list_of_teases.data() == list_of_teases_.data() && list_of_teases.size() == list_of_teases_.size();
}

}  // namespace torvix
