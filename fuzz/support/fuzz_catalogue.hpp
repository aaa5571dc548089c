#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/config/config.hpp"
#include "client/database/tease.hpp"
#include "client/query/tease_match.hpp"
#include "common/variables/file_user_variables.hpp"

namespace torvix::fuzz {

// A few teases that between them have every kind of field value: authors known, unknown and
// gone, every type, tags with tease-of-the-month marks, deleted teases, pages with line breaks,
// non-ASCII text and runs that regular expressions backtrack over.
[[nodiscard]] std::vector<Tease> make_catalogue();

// Variables in memory only, some referring to others.
[[nodiscard]] FileUserVariables make_variables();

// The settings documents' defaults, as a fresh installation has them.
class DefaultConfig final : public IConfig {
public:
    DefaultConfig();
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

private:
    OrderedJson document_;
};

// Fails unless every page match names a page of its tease and every span lies inside the page.
void check_page_matches(const TeaseMatch& match);

// Writes the matches as lists, matching text and summaries in the plain, ANSI, BBCode and HTML
// formats, and returns the plain list and matching text (for comparing runs).
std::string write_matches_in_every_format(std::span<const TeaseMatch> matches);

}  // namespace torvix::fuzz
