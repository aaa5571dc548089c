/*
 * Gives an update sequence two faces: an interface for code that only reads it, and a schema
 * document that can also be filled in. Four separate groups hold the move, emplace, delete and
 * attribute actions under integer priorities. Writers go through the setters and the add methods,
 * which hand back a concrete action to fill. Readers see the same groups through dictionaries
 * typed by the action interfaces, so they do not depend on the concrete classes.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "client/updater/manifest/cooked_views.hpp"
#include "client/updater/manifest/dynamic_group.hpp"
#include "client/updater/manifest/path_item.hpp"
#include "client/updater/manifest/schema_document.hpp"
#include "client/updater/manifest/value_item.hpp"
#include "client/updater/update_sequence_actions.hpp"

namespace torvix {

// The file actions that carry out a prepared update, by priority.
class IUpdateSequence {
public:
    virtual ~IUpdateSequence() = default;
    [[nodiscard]] virtual std::int64_t format() const = 0;
    [[nodiscard]] virtual const std::filesystem::path& root_directory() const = 0;
    [[nodiscard]] virtual const std::filesystem::path& temp_directory() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::int64_t, IMoveFilesAction> move_files_actions() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::int64_t, IEmplaceFilesAction> emplace_files_actions() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::int64_t, IDeleteFilesAction> delete_files_actions() const = 0;
    [[nodiscard]] virtual CookedDictionary<std::int64_t, ISetFilesAttributeAction> set_files_attribute_actions()
        const = 0;
    // Optional, unlike the two directories: a caller has to handle a sequence that names no file
    // to launch.
    [[nodiscard]] virtual std::optional<std::filesystem::path> launch_filename() const = 0;
};

class UpdateSequenceSchema final : public SchemaDocument, public IUpdateSequence {
public:
    // Static, so the constructor can pass it to the SchemaDocument base before any member of this
    // class exists.
    static constexpr std::int64_t EXPECTED_FORMAT = 1;

    UpdateSequenceSchema();

    // The qualified name is needed: a plain format() would resolve to this override and call
    // itself without end.
    [[nodiscard]] std::int64_t format() const override { return SchemaDocument::format(); }
    [[nodiscard]] const std::filesystem::path& root_directory() const override { return root_directory_.path(); }
    [[nodiscard]] const std::filesystem::path& temp_directory() const override { return temp_directory_.path(); }
    // The group stores MoveFilesAction objects; the wrapper presents them as IMoveFilesAction. The
    // three getters that follow do the same for their kinds.
    [[nodiscard]] CookedDictionary<std::int64_t, IMoveFilesAction> move_files_actions() const override {
        return CookedDictionary<std::int64_t, IMoveFilesAction>(move_files_actions_);
    }
    [[nodiscard]] CookedDictionary<std::int64_t, IEmplaceFilesAction> emplace_files_actions() const override {
        return CookedDictionary<std::int64_t, IEmplaceFilesAction>(emplace_files_actions_);
    }
    [[nodiscard]] CookedDictionary<std::int64_t, IDeleteFilesAction> delete_files_actions() const override {
        return CookedDictionary<std::int64_t, IDeleteFilesAction>(delete_files_actions_);
    }
    [[nodiscard]] CookedDictionary<std::int64_t, ISetFilesAttributeAction> set_files_attribute_actions()
        const override {
        return CookedDictionary<std::int64_t, ISetFilesAttributeAction>(set_files_attribute_actions_);
    }
    [[nodiscard]] std::optional<std::filesystem::path> launch_filename() const override {
        return launch_filename_.value();
    }

    void set_root_directory(std::filesystem::path directory) { root_directory_.set(std::move(directory)); }
    void set_temp_directory(std::filesystem::path directory) { temp_directory_.set(std::move(directory)); }
    void set_launch_filename(std::filesystem::path filename) { launch_filename_.set(std::move(filename)); }
    // The action of that priority, made empty if there was none.
    MoveFilesAction& add_move_files_action(std::int64_t priority) { return move_files_actions_.add_key(priority); }
    // Each kind has its own group, so a priority can be used once per kind: adding a move and an
    // emplace action at 10 yields two independent actions.
    EmplaceFilesAction& add_emplace_files_action(std::int64_t priority) {
        return emplace_files_actions_.add_key(priority);
    }
    DeleteFilesAction& add_delete_files_action(std::int64_t priority) {
        return delete_files_actions_.add_key(priority);
    }
    SetFilesAttributeAction& add_set_files_attribute_action(std::int64_t priority) {
        return set_files_attribute_actions_.add_key(priority);
    }

private:
    PathItem root_directory_;
    PathItem temp_directory_;
    // The template arguments are the key, the concrete action that the add method returns and the
    // interface that readers are given.
    DynamicGroup<std::int64_t, MoveFilesAction, IMoveFilesAction> move_files_actions_;
    DynamicGroup<std::int64_t, EmplaceFilesAction, IEmplaceFilesAction> emplace_files_actions_;
    DynamicGroup<std::int64_t, DeleteFilesAction, IDeleteFilesAction> delete_files_actions_;
    DynamicGroup<std::int64_t, SetFilesAttributeAction, ISetFilesAttributeAction> set_files_attribute_actions_;
    OptionalPathItem launch_filename_;
};

}  // namespace torvix
