#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mkcatalogue/random_source.hpp"

namespace torvix::mkcatalogue {

// Makes readable-looking text: words with punctuation and line breaks, with a share of accented
// Latin, CJK and emoji outside the basic plane, so that searches meet multi-byte code points.
class SampleTextMaker {
public:
    SampleTextMaker();

    // Appends about `word_count` words to `out`; returns the number of words written.
    std::int64_t append_text(RandomSource& random, std::int64_t word_count, std::string& out) const;
    // A short title-like phrase.
    [[nodiscard]] std::string phrase(RandomSource& random, int word_count) const;
    [[nodiscard]] const std::string& word(RandomSource& random) const;
    [[nodiscard]] const std::vector<std::string>& tags() const { return tags_; }

private:
    std::vector<std::string> common_words_;
    std::vector<std::string> rare_words_;
    std::vector<std::string> tags_;
};

}  // namespace torvix::mkcatalogue
