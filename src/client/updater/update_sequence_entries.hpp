/*
 * Defines the entries that the actions of an update sequence hold, each as a read-only interface
 * and a class that stores its fields as items of a manifest group. Readers such as the sequence
 * check work through the interfaces, while a builder gets the concrete entry and uses its setters.
 * An entry is at once a group with named fields and a typed item whose value is a pointer to
 * itself, which is what lets a list of entries return the element it has just added.
 */
#pragma once

#include <filesystem>
#include <memory>

#include "client/updater/manifest/path_item.hpp"
#include "client/updater/manifest/static_group.hpp"
#include "client/updater/manifest/value_item.hpp"

namespace torvix {

// The file entries of an update sequence's actions. Each entry is its own list element value,
// so that adding an element to an action hands the new entry to the builder to fill in.

class IMoveFile {
public:
    virtual ~IMoveFile() = default;
    // A flag for whoever carries out the move; the entry itself just stores it and does not look
    // at the disk.
    [[nodiscard]] virtual bool must_exist() const = 0;
    // Returned by reference to the stored path, so it should not be held longer than the entry,
    // nor across a call to the setter.
    [[nodiscard]] virtual const std::filesystem::path& original_filename() const = 0;
    [[nodiscard]] virtual const std::filesystem::path& new_filename() const = 0;
};

class IEmplaceFile {
public:
    virtual ~IEmplaceFile() = default;
    // The asset's name in the temporary directory, without the file prefix.
    [[nodiscard]] virtual const std::filesystem::path& source_filename() const = 0;
    // Where the asset ends up, relative to the application directory, whereas the source name is
    // relative to the temporary one.
    [[nodiscard]] virtual const std::filesystem::path& target_filename() const = 0;
};

class IDeleteFile {
public:
    virtual ~IDeleteFile() = default;
    [[nodiscard]] virtual bool must_exist() const = 0;
    [[nodiscard]] virtual const std::filesystem::path& filename() const = 0;
};

class ISetFileAttribute {
public:
    virtual ~ISetFileAttribute() = default;
    [[nodiscard]] virtual const std::filesystem::path& filename() const = 0;
    [[nodiscard]] virtual bool is_readonly() const = 0;
    [[nodiscard]] virtual bool is_executable() const = 0;
};

// File names of the entries must stay inside the application directory.
inline constexpr PathRule SEQUENCE_FILE_RULE = PathRule::INSIDE_APPLICATION_DIRECTORY;

// Inherits from the group for its fields, the typed item for its place in a list, and the
// interface for its readers. The setters are not part of the interface, so code that holds an
// IMoveFile can't change the entry.
class MoveFile final : public StaticGroup, public ITypedItem<MoveFile*>, public IMoveFile {
public:
    MoveFile(IGroup* parent, std::shared_ptr<const IKey> key);

    // In a const method "this" points to a const object and could not be returned as MoveFile*.
    // The stored pointer gets round that, so callers receive an entry they can fill in.
    [[nodiscard]] MoveFile* get_item_value() const override { return self_; }
    [[nodiscard]] bool must_exist() const override { return must_exist_.value(); }
    [[nodiscard]] const std::filesystem::path& original_filename() const override { return original_filename_.path(); }
    [[nodiscard]] const std::filesystem::path& new_filename() const override { return new_filename_.path(); }

    void set_must_exist(bool must_exist) { must_exist_.set(must_exist); }
    // The path is taken by value and moved on, so a caller that passes a temporary pays for no
    // copy.
    void set_original_filename(std::filesystem::path filename) { original_filename_.set(std::move(filename)); }
    void set_new_filename(std::filesystem::path filename) { new_filename_.set(std::move(filename)); }

private:
    // Points to this very object and owns nothing; it stays right only while the entry keeps its
    // address, as it does when made on the heap.
    MoveFile* self_;
    BooleanItem must_exist_;
    PathItem original_filename_;
    PathItem new_filename_;
};

// Has no must_exist flag, unlike moves and deletions.
class EmplaceFile final : public StaticGroup, public ITypedItem<EmplaceFile*>, public IEmplaceFile {
public:
    EmplaceFile(IGroup* parent, std::shared_ptr<const IKey> key);

    [[nodiscard]] EmplaceFile* get_item_value() const override { return self_; }
    [[nodiscard]] const std::filesystem::path& source_filename() const override { return source_filename_.path(); }
    [[nodiscard]] const std::filesystem::path& target_filename() const override { return target_filename_.path(); }

    void set_source_filename(std::filesystem::path filename) { source_filename_.set(std::move(filename)); }
    void set_target_filename(std::filesystem::path filename) { target_filename_.set(std::move(filename)); }

private:
    EmplaceFile* self_;
    PathItem source_filename_;
    PathItem target_filename_;
};

// The address of such an entry also serves as its identity: the sequence check collects pointers
// to deletions that need not be carried out first.
class DeleteFile final : public StaticGroup, public ITypedItem<DeleteFile*>, public IDeleteFile {
public:
    DeleteFile(IGroup* parent, std::shared_ptr<const IKey> key);

    [[nodiscard]] DeleteFile* get_item_value() const override { return self_; }
    [[nodiscard]] bool must_exist() const override { return must_exist_.value(); }
    [[nodiscard]] const std::filesystem::path& filename() const override { return filename_.path(); }

    void set_must_exist(bool must_exist) { must_exist_.set(must_exist); }
    void set_filename(std::filesystem::path filename) { filename_.set(std::move(filename)); }

private:
    DeleteFile* self_;
    BooleanItem must_exist_;
    PathItem filename_;
};

class SetFileAttribute final : public StaticGroup, public ITypedItem<SetFileAttribute*>, public ISetFileAttribute {
public:
    SetFileAttribute(IGroup* parent, std::shared_ptr<const IKey> key);

    [[nodiscard]] SetFileAttribute* get_item_value() const override { return self_; }
    [[nodiscard]] const std::filesystem::path& filename() const override { return filename_.path(); }
    // An attribute left out of the sequence reads as false, so readers of the interface can't tell
    // it from one set to false.
    [[nodiscard]] bool is_readonly() const override { return is_readonly_.value().value_or(false); }
    [[nodiscard]] bool is_executable() const override { return is_executable_.value().value_or(false); }

    void set_filename(std::filesystem::path filename) { filename_.set(std::move(filename)); }
    void set_is_readonly(bool is_readonly) { is_readonly_.set(is_readonly); }
    // Once set, even to false, the item holds a value, which differs from never having been set
    // although is_executable() returns the same.
    void set_is_executable(bool is_executable) { is_executable_.set(is_executable); }

private:
    SetFileAttribute* self_;
    PathItem filename_;
    // Optional items, in contrast to the plain BooleanItem used for must_exist, so a sequence may
    // leave either attribute out.
    OptionalBooleanItem is_readonly_;
    OptionalBooleanItem is_executable_;
};

}  // namespace torvix
