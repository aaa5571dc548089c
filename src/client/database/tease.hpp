#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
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

// One page of a tease. Pages are told apart by identity (address), not by content.
struct TeasePage {
    std::string page_ref;
    std::string text;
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
    std::vector<TeasePage> list_of_pages;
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
    [[nodiscard]] const std::vector<TeasePage>& list_of_pages() const { return fields_.list_of_pages; }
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
