/*
 * Plugs version numbers and digests into the generic BasicKey and ValueItem templates. The traits
 * turn a value into a key name and back, while the codecs do the same for JSON values and also
 * supply an initial value.
 */
#pragma once

#include <string>
#include <string_view>

#include "client/updater/manifest/hex_digest.hpp"
#include "client/updater/manifest/schema_key.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "client/updater/manifest/version_number.hpp"

namespace torvix {

// Keys and items through which version numbers and digests appear in the documents.

struct VersionNumberKeyTraits {
    using ValueType = VersionNumber;
    // Must produce text that parse accepts, so that a key survives being written and read:
    // 1.0.0-rc.1 gives "1.0.0-rc.1" and back.
    static std::string name_of(const VersionNumber& value) { return value.text(); }
    static VersionNumber parse(std::string_view text);
};

struct HexDigestKeyTraits {
    using ValueType = HexDigest;
    static std::string name_of(const HexDigest& value) { return value.text(); }
    static HexDigest parse(std::string_view text);
};

using VersionNumberKey = BasicKey<VersionNumberKeyTraits>;
using HexDigestKey = BasicKey<HexDigestKeyTraits>;

struct VersionNumberCodec {
    using ValueType = VersionNumber;
    // The initial value is 0.0.0, whose text load accepts like any other version.
    [[nodiscard]] VersionNumber initial() const { return {}; }
    [[nodiscard]] VersionNumber load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(const VersionNumber& value) const { return value.text(); }
};

struct HexDigestCodec {
    using ValueType = HexDigest;
    [[nodiscard]] HexDigest initial() const { return {}; }
    [[nodiscard]] HexDigest load(const OrderedJson& value, const IItem& item) const;
    [[nodiscard]] OrderedJson save(const HexDigest& value) const { return value.text(); }
};

using VersionNumberItem = ValueItem<VersionNumberCodec>;
using HexDigestItem = ValueItem<HexDigestCodec>;

}  // namespace torvix
