/*
 * Serves match data and lower-cased fields on demand, keeping what it makes for later calls.
 */
#include "client/query/query_resources.hpp"

namespace torvix {

QueryResources::QueryResources(const LowerCasedTextCache* cache, std::stop_token stop_token)
    : cache_(cache), stop_token_(std::move(stop_token)) {}

RegexMatchData& QueryResources::match_data() {
    if (!match_data_) {
        match_data_ = std::make_unique<RegexMatchData>();
        match_data_->watch_stop(stop_token_);
    }
    return *match_data_;
}

const LowerCasedFields& QueryResources::lower_cased_fields(const Tease& tease) {
    if (cache_ != nullptr) {
        if (const auto* fields = cache_->try_get_fields(tease)) return *fields;
    }
    // Teases are told apart by address. Making fields for another tease overwrites those behind a
    // reference returned earlier from here.
    if (fields_tease_ != &tease) {
        fields_ = lower_case_fields(tease);
        fields_tease_ = &tease;
    }
    return fields_;
}

}  // namespace torvix
