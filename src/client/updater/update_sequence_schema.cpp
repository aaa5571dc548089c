/*
 * Binds each item of the update sequence document to its key and gives the four action groups the
 * factories they create their entries with.
 */
#include "client/updater/update_sequence_schema.hpp"

#include <memory>
#include <utility>

namespace torvix {
namespace {

template <typename Action>
auto action_creator() {
    // The group parameter is generic, so one template serves all four group types.
    return [](auto& group, PriorityKey key) { return std::make_unique<Action>(&group, std::move(key)); };
}

}  // namespace

// These strings are the keys of the document. The attribute group's key has a singular "File",
// unlike its member's name, so it cannot be derived from the member.
UpdateSequenceSchema::UpdateSequenceSchema()
    : SchemaDocument("update sequence", EXPECTED_FORMAT),
      root_directory_(this, "rootDirectory"),
      temp_directory_(this, "tempDirectory"),
      move_files_actions_(this, "moveFilesActions", std::make_unique<IntegerKey::Creator>(),
                          action_creator<MoveFilesAction>()),
      emplace_files_actions_(this, "emplaceFilesActions", std::make_unique<IntegerKey::Creator>(),
                             action_creator<EmplaceFilesAction>()),
      delete_files_actions_(this, "deleteFilesActions", std::make_unique<IntegerKey::Creator>(),
                            action_creator<DeleteFilesAction>()),
      set_files_attribute_actions_(this, "setFileAttributeActions", std::make_unique<IntegerKey::Creator>(),
                                   action_creator<SetFilesAttributeAction>()),
      launch_filename_(this, "launchFilename", PathCodec{SEQUENCE_FILE_RULE}) {}

}  // namespace torvix
