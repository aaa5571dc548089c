/*
 * Builds the attribute action, whose entries live in a child list, and hands them out as read-only
 * views.
 */
#include "client/updater/update_sequence_actions.hpp"

#include <utility>

namespace torvix {

// The base gets a copy of the key before the member takes it by move; the reverse would pass on an
// empty pointer.
SetFilesAttributeAction::SetFilesAttributeAction(IGroup* parent, PriorityKey key)
    : StaticGroup(parent, key),
      priority_key_(std::move(key)),
      files_(this, "files", [](ListGroup<SetFileAttribute*>& list, std::shared_ptr<const IKey> entry_key) {
          return std::make_unique<SetFileAttribute>(&list, std::move(entry_key));
      }) {}

std::vector<const ISetFileAttribute*> SetFilesAttributeAction::files() const {
    const auto list_of_entries = entries_of(files_);
    return std::vector<const ISetFileAttribute*>(list_of_entries.begin(), list_of_entries.end());
}

}  // namespace torvix
