/*
 * Builds filler text and tags from fixed word lists. The constructor copies the lists into vectors
 * and joins tag stems into pairs; after that the const methods only read them. Both append_text
 * and phrase take their words from word(), and the only state that changes is the caller's
 * RandomSource, so the same seed and the same order of calls give the same text. An extra draw
 * anywhere shifts the text made after it.
 */
#include "tools/mkcatalogue/sample_text_maker.hpp"

namespace torvix::mkcatalogue {

namespace {

const char* const COMMON_WORDS[] = {
    "the", "and", "you", "to", "a", "of", "your", "is", "it", "in", "now", "slowly", "keep", "going", "stop",
    "hands", "wait", "good", "again", "count", "ten", "seconds", "faster", "edge", "begin", "page", "next",
    "rules", "follow", "card", "draw", "roll", "dice", "points", "game", "task", "time", "minute", "rest",
    "ready", "breathe", "look", "listen", "careful", "very", "well", "done", "remember", "always", "never",
    "maybe", "choose", "left", "right", "path", "door", "room", "story", "chapter", "end", "start", "once",
    "twice", "more", "less", "than", "that", "this", "with", "without", "before", "after", "tease", "lucky",
    "number", "score", "level", "bonus", "penalty", "mistress", "guide", "journey", "forest", "castle", "night",
};

// Accented Latin, CJK and emoji (outside the basic plane) for multi-byte code points.
const char* const RARE_WORDS[] = {
    "café", "naïve", "Übung", "señorita", "façade", "jalapeño", "smörgåsbord", "Ærø", "œuvre", "déjà",
    "Straße", "İstanbul", "ĲSSEL", "ﬁne", "東京", "こんにちは", "개", "游戏", "物語", "ゲーム",
    "😀", "🎲", "🔥", "🕯️", "👑", "💋", "🌙", "à", "ÉCOLE", "Ωmega",
};

const char* const TAG_STEMS[] = {
    "femdom", "tease", "denial", "instructions", "game", "dice", "cards", "audio", "story", "humiliation",
    "fantasy", "roleplay", "edging", "chastity", "ruin", "countdown", "interactive", "pov", "anime", "cosplay",
    "outdoor", "sissy", "cbt", "joi", "cei", "findom", "worship", "hypno", "slow", "fast",
};

constexpr const char* PUNCTUATION[] = {".", ",", "!", "?", ";", ":", "...", " -"};

}  // namespace

SampleTextMaker::SampleTextMaker() {
    for (const char* word : COMMON_WORDS) common_words_.emplace_back(word);
    for (const char* word : RARE_WORDS) rare_words_.emplace_back(word);
    // A few hundred tags: stems, and stems joined in pairs.
    for (const char* stem : TAG_STEMS) tags_.emplace_back(stem);
    for (const char* first : TAG_STEMS) {
        for (const char* second : TAG_STEMS) {
            // The 30 stems are already in, so 290 pairs reach 320: ten first stems with 29
            // partners each. The break leaves only the inner loop, and the later first stems then
            // stop at once, so "fantasy" and the stems after it never open a pair.
            if (tags_.size() >= 320) break;
            if (first != second) tags_.push_back(std::string{first} + "-" + second);
        }
    }
}

const std::string& SampleTextMaker::word(RandomSource& random) const {
    if (random.chance(0.03)) return rare_words_[random.below(rare_words_.size())];
    // The draw is squared, which favours the front of the list: 0.5 gives 0.25 of 85 words, index
    // 21, so about half the draws fall in the first quarter.
    return common_words_[random.skewed_below(common_words_.size(), 2)];
}

std::int64_t SampleTextMaker::append_text(RandomSource& random, std::int64_t word_count, std::string& out) const {
    bool sentence_start = true;
    for (std::int64_t i = 0; i < word_count; ++i) {
        const std::string& next = word(random);
        // Only an ASCII first letter is raised. A word that begins with a multi-byte character is
        // copied whole, since changing one of its bytes would break the UTF-8.
        if (sentence_start && !next.empty() && next[0] >= 'a' && next[0] <= 'z') {
            out += static_cast<char>(next[0] - 'a' + 'A');
            // Appends from position 1 to the end, not a single character.
            out.append(next, 1);
        } else {
            out += next;
        }
        sentence_start = false;
        if (i + 1 == word_count) {
            out += '.';
            break;
        }
        // One roll decides both the mark and the gap: 0 to 7 add punctuation, of which 0 to 4
        // start a new sentence whatever mark was drawn; 98 gives a blank line and 99 a line break.
        const std::uint64_t roll = random.below(100);
        if (roll < 8) {
            out += PUNCTUATION[random.below(std::size(PUNCTUATION))];
            sentence_start = roll < 5;
        }
        if (roll == 99) {
            out += '\n';
        } else if (roll == 98) {
            out += "\n\n";
        } else {
            out += ' ';
        }
    }
    return word_count;
}

std::string SampleTextMaker::phrase(RandomSource& random, int word_count) const {
    std::string text;
    for (int i = 0; i < word_count; ++i) {
        if (i > 0) text += ' ';
        const std::string& next = word(random);
        if (!next.empty() && next[0] >= 'a' && next[0] <= 'z') {
            text += static_cast<char>(next[0] - 'a' + 'A');
            text.append(next, 1);
        } else {
            text += next;
        }
    }
    return text;
}

}  // namespace torvix::mkcatalogue
