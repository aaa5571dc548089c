/*
 * Turns a token into a value by looking up its text in a map filled once by the constructor. A
 * miss becomes an ArgumentError carrying the token and the whole vocabulary, offered in the map's
 * order.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/parser/arg_parser.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// One word of a fixed vocabulary, matched exactly, mapped to a value (verbs, status words).
template <typename Value>
class DictValue : public IArgParser<Value> {
public:
    DictValue(std::vector<std::pair<std::string, Value>> words_and_values, std::string description)
        : description_(std::move(description)) {
        for (auto& [word, value] : words_and_values) map_of_word_to_value_.set(std::move(word), std::move(value));
    }

    // Only a default: pop and for_each record the caller's type when one is given, so a verb can
    // be recorded as ARG_VERB.
    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_ENUM; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return description_; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override {
        std::vector<std::string> words;
        words.reserve(map_of_word_to_value_.size());
        for (const auto& [word, value] : map_of_word_to_value_) words.push_back(word);
        return space_delimited_list(words);
    }
    [[nodiscard]] Value parse(const ExpandedToken& token) const override {
        const Value* value = map_of_word_to_value_.try_get(token.text);
        if (value == nullptr) throw ArgumentError("Invalid " + description_, token, get_list_of_candidate_text());
        // Returns a copy, so the vocabulary keeps its value and the parser can be used again.
        return *value;
    }

    // The reference is into the parser itself and must not outlive it.
    [[nodiscard]] const InsertionOrderedMap<std::string, Value>& map_of_word_to_value() const {
        return map_of_word_to_value_;
    }

private:
    InsertionOrderedMap<std::string, Value> map_of_word_to_value_;
    std::string description_;
};

}  // namespace torvix
