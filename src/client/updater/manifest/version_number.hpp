/*
 * Defines version numbers as small value types that can be compared, hashed and turned to and from
 * text. A VersionNumber holds its optional PreRelease by value, and the two interfaces give read
 * access without the concrete types. Equality and ordering both go through the static compare
 * methods, so a change to the ordering rule belongs there, and the hashes must keep following it.
 */
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/util/enum_names.hpp"
#include "common/util/torvix_error.hpp"

namespace torvix {

enum class PreReleaseLabel { ALPHA, BETA, RELEASE_CANDIDATE };

// Labels are ranked by their lower-case texts, so a new label takes its rank from its spelling and
// not from its place in this list: one spelled "dev" would sort between "beta" and "rc".
template <>
struct EnumDescription<PreReleaseLabel> {
    static constexpr std::array<EnumMember<PreReleaseLabel>, 3> MEMBERS{{
        {PreReleaseLabel::ALPHA, "ALPHA", "alpha"},
        {PreReleaseLabel::BETA, "BETA", "beta"},
        {PreReleaseLabel::RELEASE_CANDIDATE, "RELEASE_CANDIDATE", "rc"},
    }};
};

// A type of its own lets callers catch a malformed version alone and rethrow it with the place
// where it was found.
class VersionNumberError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

class IPreRelease {
public:
    virtual ~IPreRelease() = default;
    [[nodiscard]] virtual PreReleaseLabel label() const = 0;
    [[nodiscard]] virtual std::uint64_t number() const = 0;
    [[nodiscard]] virtual std::string text() const = 0;
};

// A pre-release such as rc.2: a label and a positive number.
class PreRelease final : public IPreRelease {
public:
    // The number is not checked here, so keeping it positive is up to the caller; try_parse does
    // so by refusing 0.
    PreRelease(PreReleaseLabel label, std::uint64_t number) : label_(label), number_(number) {}

    [[nodiscard]] PreReleaseLabel label() const override { return label_; }
    [[nodiscard]] std::uint64_t number() const override { return number_; }
    // "{label}.{number}"
    [[nodiscard]] std::string text() const override;
    [[nodiscard]] std::size_t hash() const;

    // -1, 0 or 1: label texts compared character by character, then numbers.
    static int compare(const PreRelease& first, const PreRelease& second);

    friend bool operator==(const PreRelease& first, const PreRelease& second) { return compare(first, second) == 0; }
    // A hand-written <=> does not bring == with it, so both are defined, and the compiler derives
    // the other comparisons from them.
    friend std::strong_ordering operator<=>(const PreRelease& first, const PreRelease& second) {
        return compare(first, second) <=> 0;
    }

private:
    PreReleaseLabel label_;
    std::uint64_t number_;
};

class IVersionNumber {
public:
    virtual ~IVersionNumber() = default;
    [[nodiscard]] virtual std::uint64_t major() const = 0;
    [[nodiscard]] virtual std::uint64_t minor() const = 0;
    [[nodiscard]] virtual std::uint64_t patch() const = 0;
    // Nothing for a release.
    [[nodiscard]] virtual const IPreRelease* pre_release() const = 0;
    [[nodiscard]] virtual std::string text() const = 0;
};

// A release's version: major.minor.patch with an optional pre-release (1.0.0-rc.1).
class VersionNumber final : public IVersionNumber {
public:
    // Gives 0.0.0 without a pre-release.
    VersionNumber() = default;
    VersionNumber(std::uint64_t major, std::uint64_t minor, std::uint64_t patch,
                  std::optional<PreRelease> pre_release = std::nullopt)
        : major_(major), minor_(minor), patch_(patch), pre_release_(pre_release) {}

    // Throws VersionNumberError for anything but the exact form above.
    static VersionNumber parse(std::string_view text);
    // Accepts the same form as parse, but returns nothing instead of throwing.
    static std::optional<VersionNumber> try_parse(std::string_view text);

    [[nodiscard]] std::uint64_t major() const override { return major_; }
    [[nodiscard]] std::uint64_t minor() const override { return minor_; }
    [[nodiscard]] std::uint64_t patch() const override { return patch_; }
    // The pointer leads into this object, so it must not be used after the version is destroyed or
    // assigned to.
    [[nodiscard]] const IPreRelease* pre_release() const override { return pre_release_ ? &*pre_release_ : nullptr; }
    [[nodiscard]] std::string text() const override;
    [[nodiscard]] std::size_t hash() const;

    // -1, 0 or 1: the numbers in turn, then a release above any of its pre-releases.
    static int compare(const VersionNumber& first, const VersionNumber& second);

    friend bool operator==(const VersionNumber& first, const VersionNumber& second) {
        return compare(first, second) == 0;
    }
    friend std::strong_ordering operator<=>(const VersionNumber& first, const VersionNumber& second) {
        return compare(first, second) <=> 0;
    }

private:
    std::uint64_t major_ = 0;
    std::uint64_t minor_ = 0;
    std::uint64_t patch_ = 0;
    std::optional<PreRelease> pre_release_;
};

}  // namespace torvix

// Makes pre-releases usable as keys of unordered containers.
template <>
struct std::hash<torvix::PreRelease> {
    std::size_t operator()(const torvix::PreRelease& value) const noexcept { return value.hash(); }
};

// Agrees with == because it covers the three numbers and the pre-release, all of which compare
// looks at.
template <>
struct std::hash<torvix::VersionNumber> {
    std::size_t operator()(const torvix::VersionNumber& value) const noexcept { return value.hash(); }
};
