#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "client/updater/manifest/schema_item.hpp"
#include "client/updater/manifest/value_codecs.hpp"
#include "common/util/ref.hpp"

namespace torvix {

using PathRef = std::shared_ptr<IRef<std::filesystem::path>>;

// A mandatory file name held in a shared cell, so that views made earlier see a later `set`.
class PathItem : public Item, public ITypedItem<PathRef> {
public:
    PathItem(IGroup* parent, std::shared_ptr<const IKey> key, PathRule rule = PathRule::ANY);
    PathItem(IGroup* parent, std::string key_name, PathRule rule = PathRule::ANY);

    [[nodiscard]] bool is_mandatory() const override { return true; }
    [[nodiscard]] PathRef get_item_value() const override { return cell_; }
    [[nodiscard]] const std::filesystem::path& path() const { return cell_->get(); }
    void set(std::filesystem::path path) { cell_->set(std::move(path)); }

    void load(const OrderedJson& value) override;
    [[nodiscard]] std::optional<OrderedJson> save() const override;

private:
    PathCodec codec_;
    PathRef cell_;
};

}  // namespace torvix
