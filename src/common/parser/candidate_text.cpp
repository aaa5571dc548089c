/*
 * Pairs every word with a copy of the delimiter, keeping order and duplicates; no words give an
 * empty list.
 */
#include "common/parser/candidate_text.hpp"

namespace torvix {

std::vector<CandidateText> space_delimited_list(const std::vector<std::string>& words) {
    return delimited_list(words, " ");
}

std::vector<CandidateText> delimited_list(const std::vector<std::string>& words, std::string_view delimiter) {
    std::vector<CandidateText> list;
    list.reserve(words.size());
    for (const auto& word : words) list.push_back(CandidateText{word, std::string(delimiter)});
    return list;
}

}  // namespace torvix
