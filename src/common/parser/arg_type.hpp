/*
 * Defines the token roles and a table giving each one's name and its number as text, which generic
 * enum helpers can read.
 */
#pragma once

#include <array>

#include "common/util/enum_names.hpp"

namespace torvix {

// The role under which a token was consumed; the query panel colours tokens by it.
enum class ArgType {
    // Being zero, this is the value of a value-initialised ArgType, such as one that operator[]
    // adds to a map.
    ARG_UNKNOWN = 0,
    ARG_FIELD = 1,
    ARG_VERB = 2,
    ARG_TEXT = 3,
    ARG_REGEX = 4,
    ARG_ENUM = 5,
    ARG_INT = 6,
    ARG_FLOAT = 7,
    ARG_DATE = 8,
    ARG_PATH = 9,
    ARG_VARIABLE = 10,
    ARG_REFID = 11,
    ARG_KEYWORD = 12,
    ARG_OPERATOR = 13,
};

template <>
struct EnumDescription<ArgType> {
    // Repeats the numbers above as text, so both lists must change together. A new role also needs
    // a larger size, since more than 14 entries do not compile.
    static constexpr std::array<EnumMember<ArgType>, 14> MEMBERS{{
        {ArgType::ARG_UNKNOWN, "ARG_UNKNOWN", "0"},
        {ArgType::ARG_FIELD, "ARG_FIELD", "1"},
        {ArgType::ARG_VERB, "ARG_VERB", "2"},
        {ArgType::ARG_TEXT, "ARG_TEXT", "3"},
        {ArgType::ARG_REGEX, "ARG_REGEX", "4"},
        {ArgType::ARG_ENUM, "ARG_ENUM", "5"},
        {ArgType::ARG_INT, "ARG_INT", "6"},
        {ArgType::ARG_FLOAT, "ARG_FLOAT", "7"},
        {ArgType::ARG_DATE, "ARG_DATE", "8"},
        {ArgType::ARG_PATH, "ARG_PATH", "9"},
        {ArgType::ARG_VARIABLE, "ARG_VARIABLE", "10"},
        {ArgType::ARG_REFID, "ARG_REFID", "11"},
        {ArgType::ARG_KEYWORD, "ARG_KEYWORD", "12"},
        {ArgType::ARG_OPERATOR, "ARG_OPERATOR", "13"},
    }};
};

}  // namespace torvix
