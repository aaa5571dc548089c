/*
 * Packs the references and texts of a tease's pages into one string and cuts that string back into
 * page views; it also derives the author and tease-of-the-month statuses. The builder gathers text
 * and part sizes, and build() hands both to the private constructor, which walks the block in the
 * same order. Copies go through that constructor too, because pages hold raw pointers into their
 * own list's block.
 */
#include "client/database/tease.hpp"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace torvix {

AuthorStatus Author::status() const {
    if (name_.empty()) return AuthorStatus::UNKNOWN;
    return has_gone_ ? AuthorStatus::GONE : AuthorStatus::ACTIVE;
}

TotmStatus totm_status_of_tags(const std::vector<std::string>& list_of_tags) {
    const auto has_tag = [&](std::string_view tag) {
        return std::find(list_of_tags.begin(), list_of_tags.end(), tag) != list_of_tags.end();
    };
    // The winner's tag is tested first, so a tease with both tags counts as WINNER.
    if (has_tag("totm")) return TotmStatus::WINNER;
    if (has_tag("totm-nominee")) return TotmStatus::NOMINEE;
    return TotmStatus::NONE;
}

TeasePageList::TeasePageList(std::initializer_list<TeasePageText> pages)
    : TeasePageList(std::span<const TeasePageText>(pages.begin(), pages.size())) {}

TeasePageList::TeasePageList(std::span<const TeasePageText> pages) {
    TeasePageListBuilder builder;
    std::size_t byte_count = 0;
    // The exact total, so that adding the pages does not reallocate the block.
    for (const TeasePageText& page : pages) byte_count += page.page_ref.size() + page.text.size();
    builder.reserve(pages.size(), byte_count);
    for (const TeasePageText& page : pages) builder.add(page.page_ref, page.text);
    *this = builder.build();
}

// The sizes must add up to the block's length. With sizes {2, 5} and {1, 0} the pages start at
// bytes 0 and 7, and the walk ends at byte 8.
TeasePageList::TeasePageList(std::string block, std::span<const PartSizes> sizes) {
    if (sizes.empty()) return;
    // The string must reach its final place before data() is taken: moving a short string can copy
    // its characters, which would leave earlier pointers dangling.
    block_ = std::make_unique<const std::string>(std::move(block));
    pages_.reserve(sizes.size());
    const char* data = block_->data();
    for (const auto& [ref_size, text_size] : sizes) {
        pages_.push_back(TeasePage(data, ref_size, text_size));
        // Widened first, since the sum of two 32-bit sizes could wrap.
        data += std::size_t{ref_size} + text_size;
    }
    assert(data == block_->data() + block_->size());
}

// A memberwise copy would leave the new pages viewing the other list's text, so only the sizes are
// copied and the views are made afresh.
TeasePageList::TeasePageList(const TeasePageList& other) {
    std::vector<PartSizes> sizes;
    sizes.reserve(other.size());
    for (const TeasePage& page : other) sizes.emplace_back(page.ref_size_, page.text_size_);
    *this = TeasePageList(std::string(other.text_block()), sizes);
}

TeasePageList& TeasePageList::operator=(const TeasePageList& other) {
    // The copy is complete before the old pages are replaced, so a failed allocation leaves this
    // list as it was.
    if (this != &other) *this = TeasePageList(other);
    return *this;
}

void TeasePageListBuilder::reserve(std::size_t page_count, std::size_t byte_count) {
    list_of_sizes_.reserve(page_count);
    block_.reserve(byte_count);
}

// Shrinking can move the text, so it comes before any page views it. Up to an eighth may stay
// spare: 800 bytes keep a capacity of 900 but not 901.
TeasePageList TeasePageListBuilder::build() {
    // A block much larger than its text (a reservation by an upper bound) gives back the rest.
    if (block_.capacity() - block_.size() > block_.size() / 8) block_.shrink_to_fit();
    TeasePageList list(std::move(block_), list_of_sizes_);
    // A moved-from string has unspecified content; clearing it makes the builder reusable.
    block_.clear();
    list_of_sizes_.clear();
    return list;
}

std::uint32_t TeasePageListBuilder::checked_part_size(std::size_t size) {
    if (size > TeasePageList::MAX_PART_SIZE) throw std::length_error("Page text too long");
    return static_cast<std::uint32_t>(size);
}

// The tags are read from fields_, not from the emptied parameter; this relies on fields_ being
// declared before totm_status_.
Tease::Tease(TeaseFields fields) : fields_(std::move(fields)), totm_status_(totm_status_of_tags(fields_.list_of_tags)) {
    assert(fields_.author != nullptr);
}

}  // namespace torvix
