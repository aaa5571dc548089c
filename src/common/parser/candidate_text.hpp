#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torvix {

// A word that may come next in the input, with the text a completion inserts after it.
struct CandidateText {
    std::string text;
    std::string following_delimiter;

    friend bool operator==(const CandidateText&, const CandidateText&) = default;
};

// Each word followed by a single space, in the order given.
std::vector<CandidateText> space_delimited_list(const std::vector<std::string>& words);

// Each word followed by the given delimiter, in the order given.
std::vector<CandidateText> delimited_list(const std::vector<std::string>& words, std::string_view delimiter);

}  // namespace torvix
