#pragma once

#include <cstdint>
#include <memory>

#include "common/parser/arg_parser.hpp"
#include "common/types/compiled_regex.hpp"

namespace torvix {

// A regular expression, compiled with the given flags. The result is shared read-only, so the
// query engine can search with it from several threads.
class Regex : public IArgParser<std::shared_ptr<const CompiledRegex>> {
public:
    explicit Regex(std::uint32_t flags = CompiledRegex::QUERY_FLAGS) : flags_(flags) {}

    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_REGEX; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return "regular expression"; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override { return {}; }
    [[nodiscard]] std::shared_ptr<const CompiledRegex> parse(const ExpandedToken& token) const override;

    [[nodiscard]] std::uint32_t flags() const { return flags_; }

private:
    std::uint32_t flags_;
};

}  // namespace torvix
