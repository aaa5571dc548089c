/*
 * Builds the update directory document and turns an asset's digest into a download URL. Loading
 * fills the members first and then checks the register as a whole, so that resolution can rely on
 * each asset having its own URL or a template to fill. Resolution looks the digest up and then
 * chooses between those two.
 */
#include "client/updater/manifest/update_directory_schema.hpp"

#include "common/internet/uri_reference.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

// Copies the text between matches and continues after each match, so inserted text is not searched
// again. With pattern "<>" and replacement "7", "a<>b<>" becomes "a7b7". The pattern must not be
// empty: it would match at the same place forever.
std::string replace_all(std::string_view text, std::string_view pattern, std::string_view replacement) {
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(pattern); found != std::string_view::npos; found = text.find(pattern, start)) {
        result += text.substr(start, found - start);
        result += replacement;
        start = found + pattern.size();
    }
    result += text.substr(start);
    return result;
}

}  // namespace

// The base is built before typed_key_ moves the pointer away, so it still finds a key to copy.
AssetItem::AssetItem(IGroup* parent, std::shared_ptr<const ITypedKey<HexDigest>> key)
    : StaticGroup(parent, key),
      typed_key_(std::move(key)),
      url_(this, "uri"),
      identifier_(this, "id"),
      size_(this, "size") {}

AssetRegisterItem::AssetRegisterItem(IGroup* parent, std::string key_name)
    : StaticGroup(parent, std::move(key_name)),
      template_url_(this, "templateAssetUri"),
      assets_(this, "assets", std::make_unique<HexDigestKey::Creator>(),
              [](IGroup& group, std::shared_ptr<const ITypedKey<HexDigest>> key) {
                  return std::make_unique<AssetItem>(&group, std::move(key));
              }) {}

void AssetRegisterItem::load(const OrderedJson& value) {
    StaticGroup::load(value);
    const auto& template_url = template_url_.value();
    // Without the placeholder, all assets that use the template would get the same URL.
    if (template_url && template_url->find(PLACEHOLDER) == std::string::npos) {
        throw SchemaLoadError(in_quotes(template_url_.full_path()) + " value " + in_quotes(*template_url) +
                              " does not include the " + in_quotes(PLACEHOLDER) + " placeholder");
    }
    for (const auto& [digest, asset] : assets()) {
        if (!template_url && !asset.url()) {
            throw SchemaLoadError("Asset " + in_quotes(digest.text()) +
                                  " must specify a URL when there is no template URL");
        }
        // resolve_asset_url would take the URL and ignore the identifier, so an asset that gives
        // both is refused.
        if (asset.url() && asset.identifier()) {
            throw SchemaLoadError("Asset " + in_quotes(digest.text()) + " cannot specify both 'id' and 'uri' fields");
        }
    }
}

std::optional<std::string> AssetRegisterItem::resolve_asset_url(std::string_view base_url,
                                                                const HexDigest& digest) const {
    const IAsset* asset = assets().try_get(digest);
    if (asset == nullptr) return std::nullopt;
    if (asset->url()) return resolve_uri_reference(base_url, *asset->url());
    const auto& template_url = template_url_.value();
    if (!template_url) return std::nullopt;
    // An identifier stands in for the digest: template "files/<>" with identifier "a1" gives
    // "files/a1", which is then resolved against the base.
    const std::string filler = asset->identifier() ? *asset->identifier() : digest.text();
    return resolve_uri_reference(base_url, replace_all(*template_url, PLACEHOLDER, filler));
}

UpdateDirectorySchema::UpdateDirectorySchema()
    : SchemaDocument("update directory", EXPECTED_FORMAT),
      version_manifest_url_(this, "versionManifestUri"),
      asset_register_(this, "assetRegister") {}

}  // namespace torvix
