/*
 * Parses version numbers and digests found in documents and translates their parse errors to suit
 * the place: KeyParseError for a key, SchemaLoadError with the item's full path for a value.
 */
#include "client/updater/manifest/version_schema_items.hpp"

#include "common/util/quote.hpp"

namespace torvix {

VersionNumber VersionNumberKeyTraits::parse(std::string_view text) {
    try {
        return VersionNumber::parse(text);
    } catch (const VersionNumberError& error) {
        throw KeyParseError(error.what());
    }
}

HexDigest HexDigestKeyTraits::parse(std::string_view text) {
    try {
        return HexDigest::parse(text);
    } catch (const HexDigestError& error) {
        throw KeyParseError(error.what());
    }
}

VersionNumber VersionNumberCodec::load(const OrderedJson& value, const IItem& item) const {
    const std::string& text = require_text(value, item);
    try {
        return VersionNumber::parse(text);
    } catch (const VersionNumberError& error) {
        // For the text 1.2 the message names the key's full path, then the quoted 1.2, then "is
        // not a Semantic Version number".
        throw SchemaLoadError("Key " + in_quotes(item.full_path()) + " value " + error.what());
    }
}

HexDigest HexDigestCodec::load(const OrderedJson& value, const IItem& item) const {
    // Empty text is not blank here but simply not a digest.
    if (!value.is_string()) throw SchemaLoadError("Key " + in_quotes(item.full_path()) + " value is not text");
    try {
        // The type check above has to come first: get_ref throws the JSON library's own error for
        // a value that is not a string.
        return HexDigest::parse(value.get_ref<const std::string&>());
    } catch (const HexDigestError& error) {
        throw SchemaLoadError("Key " + in_quotes(item.full_path()) + " value " + error.what());
    }
}

}  // namespace torvix
