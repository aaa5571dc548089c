#pragma once

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/lower_cased_text_cache.hpp"
#include "client/query/regex_search.hpp"

namespace torvix {

// What the conditions need while evaluating teases on one thread: the regular-expression match
// data (one per thread, since matching writes into it), the lower-cased short fields, read from
// the shared cache when there is one and otherwise made for the tease at hand, and a buffer for
// the texts that a search has to lower-case.
class QueryResources {
public:
    // The cache is borrowed and may be null. Pattern searches end with RegexSearchStopped soon
    // after a stop is requested through the token.
    explicit QueryResources(const LowerCasedTextCache* cache = nullptr, std::stop_token stop_token = {});
    QueryResources(const QueryResources&) = delete;
    QueryResources& operator=(const QueryResources&) = delete;

    // Made on first use, so that runs without a pattern never allocate a JIT stack.
    [[nodiscard]] RegexMatchData& match_data();
    [[nodiscard]] const LowerCasedFields& lower_cased_fields(const Tease& tease);
    // Reused from text to text, so that lower-casing the odd text costs no allocation.
    [[nodiscard]] std::string& lower_case_buffer() { return lower_case_buffer_; }

private:
    const LowerCasedTextCache* cache_;
    std::stop_token stop_token_;
    std::unique_ptr<RegexMatchData> match_data_;
    // Texts made for the last tease asked about when the cache cannot serve it.
    const Tease* fields_tease_ = nullptr;
    LowerCasedFields fields_;
    std::string lower_case_buffer_;
};

}  // namespace torvix
