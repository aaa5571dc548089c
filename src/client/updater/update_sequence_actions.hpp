/*
 * Models the prioritised actions of an update sequence as groups in a manifest tree, each of which
 * is also seen through a read-only interface. Builders append entries through add_file and fill
 * them in, while readers use priority() and files(). An action's priority is read from its key in
 * the parent, not from a field of its value.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/updater/manifest/list_group.hpp"
#include "client/updater/update_sequence_entries.hpp"

namespace torvix {

// One prioritised action of an update sequence: its priority and its entries in order.
template <typename EntryView>
class IFilesAction {
public:
    virtual ~IFilesAction() = default;
    [[nodiscard]] virtual std::int64_t priority() const = 0;
    [[nodiscard]] virtual std::vector<const EntryView*> files() const = 0;
};

using IMoveFilesAction = IFilesAction<IMoveFile>;
using IEmplaceFilesAction = IFilesAction<IEmplaceFile>;
using IDeleteFilesAction = IFilesAction<IDeleteFile>;
using ISetFilesAttributeAction = IFilesAction<ISetFileAttribute>;

using PriorityKey = std::shared_ptr<const ITypedKey<std::int64_t>>;

// The pointers returned still belong to the list's children, so they must not be deleted or kept
// longer than the list's entries.
template <typename Entry>
std::vector<const Entry*> entries_of(const ListGroup<Entry*>& list) {
    std::vector<const Entry*> list_of_entries;
    list_of_entries.reserve(list.get().size());
    for (const auto& child : list.get()) list_of_entries.push_back(child->get_item_value());
    return list_of_entries;
}

// An action whose JSON value is the array of its entries.
template <typename Entry, typename EntryView>
class FileListAction : public ListGroup<Entry*>, public IFilesAction<EntryView> {
public:
    // The key is copied into the base and moved into the member only afterwards, an order the
    // language guarantees because bases are initialised first.
    FileListAction(IGroup* parent, PriorityKey key)
        : ListGroup<Entry*>(parent, key,
                            [](ListGroup<Entry*>& list, std::shared_ptr<const IKey> entry_key) {
                                return std::make_unique<Entry>(&list, std::move(entry_key));
                            }),
          priority_key_(std::move(key)) {}

    [[nodiscard]] std::int64_t priority() const override { return priority_key_->get_key_value(); }
    [[nodiscard]] std::vector<const EntryView*> files() const override {
        const auto list_of_entries = entries_of(*this);
        // The vector is built element by element because converting an entry pointer to its
        // interface may change the address. Each call makes a new vector, so one fetched earlier
        // does not show entries added later.
        return std::vector<const EntryView*>(list_of_entries.begin(), list_of_entries.end());
    }
    // A new, empty entry at the end, for the builder to fill in.
    Entry& add_file() { return *this->add_item(); }

private:
    PriorityKey priority_key_;
};

class MoveFilesAction final : public FileListAction<MoveFile, IMoveFile> {
public:
    using FileListAction::FileListAction;
};

class EmplaceFilesAction final : public FileListAction<EmplaceFile, IEmplaceFile> {
public:
    using FileListAction::FileListAction;
};

class DeleteFilesAction final : public FileListAction<DeleteFile, IDeleteFile> {
public:
    using FileListAction::FileListAction;
};

// The attribute action wraps its entries in an object under "files".
class SetFilesAttributeAction final : public StaticGroup, public ISetFilesAttributeAction {
public:
    SetFilesAttributeAction(IGroup* parent, PriorityKey key);

    [[nodiscard]] std::int64_t priority() const override { return priority_key_->get_key_value(); }
    [[nodiscard]] std::vector<const ISetFileAttribute*> files() const override;
    // The new entry goes into the nested list, not into this group, and the reference stays owned
    // by that list.
    SetFileAttribute& add_file() { return *files_.add_item(); }

private:
    PriorityKey priority_key_;
    ListGroup<SetFileAttribute*> files_;
};

}  // namespace torvix
