/*
 * Defines the author and tease enumerations and describes each member to EnumDescription by its
 * name and a second, shorter text.
 */
#pragma once

#include <array>

#include "common/util/enum_names.hpp"

namespace torvix {

// Values order the author-status sort key.
enum class AuthorStatus { ACTIVE = 0, UNKNOWN = 1, GONE = 2 };

// These values differ from the database file's type codes, where 1 is NYX and 3 is AUDIO, so a
// code must be mapped through the decoder's table and not cast.
enum class TeaseType { REGULAR, AUDIO, NYX, EOS };

// Tease of the month; values order the sort key.
enum class TotmStatus { NONE = 0, NOMINEE = 1, WINNER = 2 };

template <>
struct EnumDescription<AuthorStatus> {
    // The second text repeats the enumerator's number, so the two must change together.
    static constexpr std::array<EnumMember<AuthorStatus>, 3> MEMBERS{{
        {AuthorStatus::ACTIVE, "ACTIVE", "0"},
        {AuthorStatus::UNKNOWN, "UNKNOWN", "1"},
        {AuthorStatus::GONE, "GONE", "2"},
    }};
};

template <>
struct EnumDescription<TeaseType> {
    static constexpr std::array<EnumMember<TeaseType>, 4> MEMBERS{{
        {TeaseType::REGULAR, "REGULAR", "reg"},
        {TeaseType::AUDIO, "AUDIO", "aud"},
        {TeaseType::NYX, "NYX", "nyx"},
        {TeaseType::EOS, "EOS", "eos"},
    }};
};

template <>
struct EnumDescription<TotmStatus> {
    // As for AuthorStatus, the digits follow the enumerators' values.
    static constexpr std::array<EnumMember<TotmStatus>, 3> MEMBERS{{
        {TotmStatus::NONE, "NONE", "0"},
        {TotmStatus::NOMINEE, "NOMINEE", "1"},
        {TotmStatus::WINNER, "WINNER", "2"},
    }};
};

}  // namespace torvix
