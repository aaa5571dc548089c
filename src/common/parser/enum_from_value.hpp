#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <utility>

#include "common/parser/arg_parser.hpp"
#include "common/util/enum_names.hpp"

namespace torvix {

// An enumeration whose description also names it: static constexpr std::string_view NAME.
template <typename E>
concept NamedEnum = DescribedEnum<E> && requires {
    { EnumDescription<E>::NAME } -> std::convertible_to<std::string_view>;
};

// A member of an enumeration, written as its value text exactly ("reg", not "REG").
template <DescribedEnum E>
class EnumFromValue : public IArgParser<E> {
public:
    EnumFromValue()
        requires NamedEnum<E>
        : enumeration_name_(EnumDescription<E>::NAME) {}
    // The enumeration's name is the description in "expecting" messages, e.g. "TeaseType".
    explicit EnumFromValue(std::string enumeration_name) : enumeration_name_(std::move(enumeration_name)) {}

    [[nodiscard]] ArgType arg_type() const override { return ArgType::ARG_ENUM; }
    [[nodiscard]] std::string get_expecting_type_description() const override { return enumeration_name_; }
    [[nodiscard]] std::vector<CandidateText> get_list_of_candidate_text() const override {
        return space_delimited_list(text_of_values<E>());
    }
    [[nodiscard]] E parse(const ExpandedToken& token) const override {
        const std::optional<E> member = try_lookup_value_text<E>(token.text);
        if (!member) throw ArgumentError("Unknown keyword or value", token, get_list_of_candidate_text());
        return *member;
    }

private:
    std::string enumeration_name_;
};

}  // namespace torvix
