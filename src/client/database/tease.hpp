#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/database/tease_enums.hpp"

namespace torvix {

// An author of teases. Immutable; the teases of one author share one record.
class Author {
public:
    Author(std::int64_t author_id, std::string name, bool has_gone)
        : author_id_(author_id), name_(std::move(name)), has_gone_(has_gone) {}

    [[nodiscard]] std::int64_t author_id() const { return author_id_; }
    // Empty when the name is not known.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool has_gone() const { return has_gone_; }
    // UNKNOWN when the name is empty (whatever has_gone says), else GONE or ACTIVE.
    [[nodiscard]] AuthorStatus status() const;

private:
    std::int64_t author_id_;
    std::string name_;
    bool has_gone_;
};

// One page of a tease: views of its reference and text in the text block of its tease's page
// list. Pages are told apart by identity (address), not by content.
class TeasePage {
public:
    [[nodiscard]] std::string_view page_ref() const { return {data_, ref_size_}; }
    [[nodiscard]] std::string_view text() const { return {data_ + ref_size_, text_size_}; }

private:
    friend class TeasePageList;
    TeasePage(const char* data, std::uint32_t ref_size, std::uint32_t text_size)
        : data_(data), ref_size_(ref_size), text_size_(text_size) {}

    // The reference, followed at once by the text.
    const char* data_;
    std::uint32_t ref_size_;
    std::uint32_t text_size_;
};

// A page's reference and text, for building a page list.
struct TeasePageText {
    std::string_view page_ref;
    std::string_view text;
};

// The pages of a tease. All their text is in one block: millions of pages then cost one
// allocation per tease rather than two per page, and a page takes 16 bytes besides its text.
class TeasePageList {
public:
    using const_iterator = std::vector<TeasePage>::const_iterator;
    // The largest reference or text a page can have.
    static constexpr std::size_t MAX_PART_SIZE = UINT32_MAX;

    TeasePageList() = default;
    TeasePageList(std::initializer_list<TeasePageText> pages);
    explicit TeasePageList(std::span<const TeasePageText> pages);
    TeasePageList(const TeasePageList& other);
    TeasePageList& operator=(const TeasePageList& other);
    TeasePageList(TeasePageList&&) noexcept = default;
    TeasePageList& operator=(TeasePageList&&) noexcept = default;
    ~TeasePageList() = default;

    [[nodiscard]] std::size_t size() const { return pages_.size(); }
    [[nodiscard]] bool empty() const { return pages_.empty(); }
    [[nodiscard]] const TeasePage& operator[](std::size_t index) const { return pages_[index]; }
    // Throws std::out_of_range past the end.
    [[nodiscard]] const TeasePage& at(std::size_t index) const { return pages_.at(index); }
    [[nodiscard]] const TeasePage* data() const { return pages_.data(); }
    [[nodiscard]] const_iterator begin() const { return pages_.begin(); }
    [[nodiscard]] const_iterator end() const { return pages_.end(); }

    // Every page's reference followed by its text, page after page.
    [[nodiscard]] std::string_view text_block() const { return block_ ? std::string_view(*block_) : std::string_view(); }

private:
    friend class TeasePageListBuilder;
    using PartSizes = std::pair<std::uint32_t, std::uint32_t>;

    TeasePageList(std::string block, std::span<const PartSizes> sizes);

    // Behind a pointer of its own so that moving the list never moves the text the pages view.
    std::unique_ptr<const std::string> block_;
    std::vector<TeasePage> pages_;
};

// Gathers pages into one text block and makes the list of them.
class TeasePageListBuilder {
public:
    // Room for this many pages and bytes of reference and text in all.
    void reserve(std::size_t page_count, std::size_t byte_count);
    void add(std::string_view page_ref, std::string_view text) {
        add(page_ref, [text](std::string& out) { out += text; });
    }
    // A page whose text `append_text` appends to the string it is given (a decoder writing
    // straight into the block). Throws std::length_error when a part is longer than a page allows.
    template <typename AppendText>
        requires std::invocable<AppendText&&, std::string&>
    void add(std::string_view page_ref, AppendText&& append_text) {
        block_ += page_ref;
        const std::size_t text_start = block_.size();
        std::forward<AppendText>(append_text)(block_);
        list_of_sizes_.emplace_back(checked_part_size(page_ref.size()), checked_part_size(block_.size() - text_start));
    }
    // The pages added so far; the builder is empty afterwards.
    [[nodiscard]] TeasePageList build();

private:
    static std::uint32_t checked_part_size(std::size_t size);

    std::string block_;
    std::vector<TeasePageList::PartSizes> list_of_sizes_;
};

// Everything a tease is built from; the tease-of-the-month status is derived from the tags.
struct TeaseFields {
    std::int64_t tease_id = 0;
    std::shared_ptr<const Author> author;
    TeaseType tease_type = TeaseType::REGULAR;
    std::string title;
    std::string summary;
    std::string thumbnail;
    std::vector<std::string> list_of_tags;
    std::chrono::year_month_day date{};
    double rating = 0.0;
    TeasePageList list_of_pages;
    std::int64_t count_of_images = 0;
    std::int64_t count_of_unique_images = 0;
    std::int64_t count_of_audio = 0;
    std::int64_t count_of_unique_audio = 0;
    std::int64_t word_count = 0;
    bool is_deleted = false;
};

// WINNER for the tag "totm", else NOMINEE for "totm-nominee", else NONE; exact comparison.
TotmStatus totm_status_of_tags(const std::vector<std::string>& list_of_tags);

// One tease of the catalogue. Immutable once built; lives for the whole run.
class Tease {
public:
    // The author must be set.
    explicit Tease(TeaseFields fields);

    [[nodiscard]] std::int64_t tease_id() const { return fields_.tease_id; }
    [[nodiscard]] const Author& author() const { return *fields_.author; }
    [[nodiscard]] const std::shared_ptr<const Author>& shared_author() const { return fields_.author; }
    [[nodiscard]] TeaseType tease_type() const { return fields_.tease_type; }
    [[nodiscard]] const std::string& title() const { return fields_.title; }
    [[nodiscard]] const std::string& summary() const { return fields_.summary; }
    // The image's address on the tease website, also its key in the thumbnail database.
    [[nodiscard]] const std::string& thumbnail() const { return fields_.thumbnail; }
    [[nodiscard]] const std::vector<std::string>& list_of_tags() const { return fields_.list_of_tags; }
    [[nodiscard]] std::chrono::year_month_day date() const { return fields_.date; }
    [[nodiscard]] double rating() const { return fields_.rating; }
    [[nodiscard]] TotmStatus totm_status() const { return totm_status_; }
    [[nodiscard]] const TeasePageList& list_of_pages() const { return fields_.list_of_pages; }
    [[nodiscard]] std::int64_t count_of_images() const { return fields_.count_of_images; }
    [[nodiscard]] std::int64_t count_of_unique_images() const { return fields_.count_of_unique_images; }
    [[nodiscard]] std::int64_t count_of_audio() const { return fields_.count_of_audio; }
    [[nodiscard]] std::int64_t count_of_unique_audio() const { return fields_.count_of_unique_audio; }
    [[nodiscard]] std::int64_t word_count() const { return fields_.word_count; }
    [[nodiscard]] bool is_deleted() const { return fields_.is_deleted; }

private:
    TeaseFields fields_;
    TotmStatus totm_status_;
};

}  // namespace torvix
