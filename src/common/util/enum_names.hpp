#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/util/utf8.hpp"

namespace torvix {

// Describes one member of an enumeration: the member, its name and its value as text
// (numbers in decimal).
template <typename E>
struct EnumMember {
    E member;
    std::string_view name;
    std::string_view value_text;
};

// Specialise for each enumeration with
//   static constexpr std::array<EnumMember<E>, N> MEMBERS{...};   // in declaration order
template <typename E>
struct EnumDescription;

template <typename E>
concept DescribedEnum = requires { EnumDescription<E>::MEMBERS; };

template <DescribedEnum E>
constexpr const auto& enum_members() {
    return EnumDescription<E>::MEMBERS;
}

template <DescribedEnum E>
constexpr std::string_view name_of(E value) {
    for (const auto& member : enum_members<E>()) {
        if (member.member == value) return member.name;
    }
    return {};
}

template <DescribedEnum E>
constexpr std::string_view value_text_of(E value) {
    for (const auto& member : enum_members<E>()) {
        if (member.member == value) return member.value_text;
    }
    return {};
}

namespace enum_names_detail {

enum class Case { AS_IS, LOWER, UPPER };

template <DescribedEnum E>
std::vector<std::string> collect(bool values, Case letter_case) {
    std::vector<std::string> texts;
    for (const auto& member : enum_members<E>()) {
        const std::string_view text = values ? member.value_text : member.name;
        switch (letter_case) {
            case Case::AS_IS: texts.emplace_back(text); break;
            case Case::LOWER: texts.push_back(to_lower(text)); break;
            case Case::UPPER: texts.push_back(to_upper(text)); break;
        }
    }
    return texts;
}

}  // namespace enum_names_detail

template <DescribedEnum E>
std::vector<std::string> names() {
    return enum_names_detail::collect<E>(false, enum_names_detail::Case::AS_IS);
}
template <DescribedEnum E>
std::vector<std::string> lowercase_names() {
    return enum_names_detail::collect<E>(false, enum_names_detail::Case::LOWER);
}
template <DescribedEnum E>
std::vector<std::string> uppercase_names() {
    return enum_names_detail::collect<E>(false, enum_names_detail::Case::UPPER);
}
template <DescribedEnum E>
std::vector<std::string> text_of_values() {
    return enum_names_detail::collect<E>(true, enum_names_detail::Case::AS_IS);
}
template <DescribedEnum E>
std::vector<std::string> lowercase_text_of_values() {
    return enum_names_detail::collect<E>(true, enum_names_detail::Case::LOWER);
}
template <DescribedEnum E>
std::vector<std::string> uppercase_text_of_values() {
    return enum_names_detail::collect<E>(true, enum_names_detail::Case::UPPER);
}

// The member of that name; without case sensitivity, the first member whose lower-case name
// equals the lower-case name given.
template <DescribedEnum E>
std::optional<E> try_lookup_name(std::string_view name, bool case_sensitive = true) {
    const std::string lower_name = case_sensitive ? std::string{} : to_lower(name);
    for (const auto& member : enum_members<E>()) {
        if (case_sensitive ? member.name == name : to_lower(member.name) == lower_name) {
            return member.member;
        }
    }
    return std::nullopt;
}

// The member whose value text is the text given, compared the same way as try_lookup_name.
template <DescribedEnum E>
std::optional<E> try_lookup_value_text(std::string_view text, bool case_sensitive = true) {
    const std::string lower_text = case_sensitive ? std::string{} : to_lower(text);
    for (const auto& member : enum_members<E>()) {
        if (case_sensitive ? member.value_text == text : to_lower(member.value_text) == lower_text) {
            return member.member;
        }
    }
    return std::nullopt;
}

}  // namespace torvix
