/*
 * Describes the update directory document in two layers: read-only interfaces for callers, and
 * schema items that implement them and load the JSON. The document holds a version manifest URL
 * and an asset register, and the register holds assets keyed by digest. The items are members that
 * register with their enclosing group as they are built, and the getters read straight from them.
 * Before a load, the getters show initial or absent values.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/updater/manifest/cooked_views.hpp"
#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/schema_document.hpp"
#include "client/updater/manifest/static_group.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "client/updater/manifest/version_schema_items.hpp"

namespace torvix {

// A downloadable file, named by the digest of its content.
class IAsset {
public:
    virtual ~IAsset() = default;
    [[nodiscard]] virtual const HexDigest& digest() const = 0;
    // Nothing when the asset has no URL of its own. It may be relative, as resolve_asset_url
    // resolves it against the base URL.
    [[nodiscard]] virtual const std::optional<std::string>& url() const = 0;
    // Fills the template's placeholder in place of the digest. A register that has loaded holds no
    // asset with both this and a URL.
    [[nodiscard]] virtual const std::optional<std::string>& identifier() const = 0;
    [[nodiscard]] virtual std::int64_t size() const = 0;
};

class IAssetRegister {
public:
    virtual ~IAssetRegister() = default;
    [[nodiscard]] virtual const std::optional<std::string>& template_asset_url() const = 0;
    [[nodiscard]] virtual CookedDictionary<HexDigest, IAsset> assets() const = 0;
    // The asset's download URL resolved against `base_url`, or nothing when the register does
    // not hold the digest or gives no way to reach it.
    [[nodiscard]] virtual std::optional<std::string> resolve_asset_url(std::string_view base_url,
                                                                       const HexDigest& digest) const = 0;
};

class IUpdateDirectory {
public:
    virtual ~IUpdateDirectory() = default;
    [[nodiscard]] virtual std::int64_t format() const = 0;
    [[nodiscard]] virtual const std::string& version_manifest_url() const = 0;
    [[nodiscard]] virtual const IAssetRegister& asset_register() const = 0;
};

class AssetItem final : public StaticGroup, public IAsset {
public:
    AssetItem(IGroup* parent, std::shared_ptr<const ITypedKey<HexDigest>> key);

    // The digest is the asset's key in the register, not a member of its JSON object.
    [[nodiscard]] const HexDigest& digest() const override { return typed_key_->get_key_value(); }
    [[nodiscard]] const std::optional<std::string>& url() const override { return url_.value(); }
    [[nodiscard]] const std::optional<std::string>& identifier() const override { return identifier_.value(); }
    [[nodiscard]] std::int64_t size() const override { return size_.value(); }

private:
    // The same key the base was given, kept here with its type so that digest() can return a
    // reference to the parsed value.
    std::shared_ptr<const ITypedKey<HexDigest>> typed_key_;
    // Members register in declaration order, so this is also the order in which save writes them:
    // uri, id, size.
    OptionalTextItem url_;
    OptionalTextItem identifier_;
    IntegerItem size_;
};

class AssetRegisterItem final : public StaticGroup, public IAssetRegister {
public:
    // A template must hold this at least once, and each occurrence is replaced when a URL is
    // built.
    static constexpr std::string_view PLACEHOLDER = "<>";

    AssetRegisterItem(IGroup* parent, std::string key_name);

    [[nodiscard]] const std::optional<std::string>& template_asset_url() const override {
        return template_url_.value();
    }
    // Makes a new view on each call, which shows the items through IAsset instead of as schema
    // items.
    [[nodiscard]] CookedDictionary<HexDigest, IAsset> assets() const override {
        return CookedDictionary<HexDigest, IAsset>(assets_);
    }
    [[nodiscard]] std::optional<std::string> resolve_asset_url(std::string_view base_url,
                                                               const HexDigest& digest) const override;

    // Loads the members, then checks that every asset can be reached.
    void load(const OrderedJson& value) override;

private:
    // May be absent as long as each asset brings its own URL; load checks this.
    OptionalTextItem template_url_;
    DynamicGroup<HexDigest, AssetItem, IAsset> assets_;
};

class UpdateDirectorySchema final : public SchemaDocument, public IUpdateDirectory {
public:
    static constexpr std::int64_t EXPECTED_FORMAT = 2;

    UpdateDirectorySchema();

    // The call is qualified because a plain format() would call this override again without end.
    [[nodiscard]] std::int64_t format() const override { return SchemaDocument::format(); }
    [[nodiscard]] const std::string& version_manifest_url() const override { return version_manifest_url_.value(); }
    [[nodiscard]] const IAssetRegister& asset_register() const override { return asset_register_; }

private:
    TextItem version_manifest_url_;
    AssetRegisterItem asset_register_;
};

}  // namespace torvix
