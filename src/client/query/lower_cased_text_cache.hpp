#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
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

// Lower-cased short fields of a catalogue, made once per tease on first request and then kept,
// so that repeated queries never lower-case a field twice. Page texts are not kept: the searches
// read them as they are (see LiteralSearcher). Requests may come from several threads at once.
// The catalogue must outlive the cache.
class LowerCasedTextCache {
public:
    explicit LowerCasedTextCache(std::span<const Tease> list_of_teases);
    LowerCasedTextCache(const LowerCasedTextCache&) = delete;
    LowerCasedTextCache& operator=(const LowerCasedTextCache&) = delete;

    // The texts of a tease of this catalogue; null for a tease that is not part of it.
    [[nodiscard]] const LowerCasedFields* try_get_fields(const Tease& tease) const;

    // True when the cache was made for exactly this catalogue.
    [[nodiscard]] bool is_for(std::span<const Tease> list_of_teases) const;

private:
    struct Slot {
        std::once_flag fields_once;
        LowerCasedFields fields;
    };

    [[nodiscard]] Slot* try_find_slot(const Tease& tease) const;

    std::span<const Tease> list_of_teases_;
    std::unique_ptr<Slot[]> slots_;
};

[[nodiscard]] LowerCasedFields lower_case_fields(const Tease& tease);

}  // namespace torvix
