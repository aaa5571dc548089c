/*
 * Lower-cases the short fields of teases and keeps the results in an array of slots parallel to
 * the catalogue. A request finds its slot from the address of the tease, then fills it on first
 * use. The teases are never copied, so the span must stay valid.
 */
#include "client/query/lower_cased_text_cache.hpp"

#include <functional>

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

LowerCasedTextCache::LowerCasedTextCache(std::span<const Tease> list_of_teases)
    : list_of_teases_(list_of_teases), slots_(std::make_unique<Slot[]>(list_of_teases.size())) {}

LowerCasedTextCache::Slot* LowerCasedTextCache::try_find_slot(const Tease& tease) const {
    const Tease* const address = &tease;
    const Tease* const begin = list_of_teases_.data();
    const Tease* const end = begin + list_of_teases_.size();
    // std::less gives a total order even for pointers into different arrays.
    if (std::less<const Tease*>{}(address, begin) || !std::less<const Tease*>{}(address, end)) return nullptr;
    // The distance from the first tease is the slot index; a copy of a catalogue tease lies
    // outside the range and gets null.
    return &slots_[static_cast<std::size_t>(address - begin)];
}

const LowerCasedFields* LowerCasedTextCache::try_get_fields(const Tease& tease) const {
    Slot* const slot = try_find_slot(tease);
    if (slot == nullptr) return nullptr;
    // Threads asking for the same tease wait until the first has filled the slot. If filling
    // throws, the flag stays unset and a later request tries again.
    std::call_once(slot->fields_once, [&] { slot->fields = lower_case_fields(tease); });
    return &slot->fields;
}

bool LowerCasedTextCache::is_for(std::span<const Tease> list_of_teases) const {
    // Compares address and length, not contents.
    return list_of_teases.data() == list_of_teases_.data() && list_of_teases.size() == list_of_teases_.size();
}

}  // namespace torvix
