/*
 * Wires up the sequence entries: each constructor attaches its fields to the entry as named
 * children and stores the entry's own address.
 */
#include "client/updater/update_sequence_entries.hpp"

#include <utility>

namespace torvix {

// The quoted names are the keys of the stored format, so changing one stops existing sequences
// from being read. Both file names carry the same path rule.
MoveFile::MoveFile(IGroup* parent, std::shared_ptr<const IKey> key)
    : StaticGroup(parent, std::move(key)),
      self_(this),
      must_exist_(this, "mustExist"),
      original_filename_(this, "originalFilename", SEQUENCE_FILE_RULE),
      new_filename_(this, "newFilename", SEQUENCE_FILE_RULE) {}

EmplaceFile::EmplaceFile(IGroup* parent, std::shared_ptr<const IKey> key)
    : StaticGroup(parent, std::move(key)),
      self_(this),
      source_filename_(this, "sourceFilename", SEQUENCE_FILE_RULE),
      target_filename_(this, "targetFilename", SEQUENCE_FILE_RULE) {}

DeleteFile::DeleteFile(IGroup* parent, std::shared_ptr<const IKey> key)
    : StaticGroup(parent, std::move(key)),
      self_(this),
      must_exist_(this, "mustExist"),
      filename_(this, "filename", SEQUENCE_FILE_RULE) {}

// No mustExist item is declared here, unlike for moves and deletions.
SetFileAttribute::SetFileAttribute(IGroup* parent, std::shared_ptr<const IKey> key)
    : StaticGroup(parent, std::move(key)),
      self_(this),
      filename_(this, "filename", SEQUENCE_FILE_RULE),
      is_readonly_(this, "isReadonly"),
      is_executable_(this, "isExecutable") {}

}  // namespace torvix
