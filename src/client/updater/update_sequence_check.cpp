/*
 * Rehearses an update sequence without changing the disk and throws PerformUpdateError at the
 * first step that could not work. The sequence is first flattened into steps in running order;
 * building the checker then tests the names and notes which steps use each one, and run() plays
 * the steps through. A map of simulated states is laid over the real disk, so a step sees what
 * earlier steps would have left behind. The result lists the touched names and the deletions that
 * a later write makes needless.
 */
#include "client/updater/update_sequence_check.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <system_error>

#include "client/updater/contained_path.hpp"
#include "client/updater/manifest/schema_path.hpp"
#include "client/updater/update_filename_check.hpp"
#include "client/updater/update_sequence_order.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

enum class StepKind { DELETE, MOVE, EMPLACE, ATTRIBUTES };

// One entry of the sequence in running order; `second_filename` is a move's new name.
struct Step {
    StepKind kind;
    std::filesystem::path filename;
    std::filesystem::path second_filename;
    // Set for DELETE steps and null for the others. Its address identifies the deletion in the
    // result, so it must point to the sequence's own entry.
    const IDeleteFile* deletion = nullptr;
};

// FILE covers symbolic links as well as regular files; OTHER is what remains, such as a device or
// a socket.
enum class EntryState { ABSENT, FILE, DIRECTORY, OTHER };

std::string key_of(const std::filesystem::path& filename) {
    return filename.lexically_normal().generic_string();
}

// Within one priority the order is deletions, moves, emplacements, then attributes, so an
// attribute step sees the files its own priority has written. A null pointer means the priority
// has no action of that kind.
std::vector<Step> steps_of(const IUpdateSequence& sequence) {
    std::vector<Step> list_of_steps;
    for (const PriorityActions& actions : actions_in_running_order(sequence)) {
        if (actions.delete_action != nullptr) {
            for (const IDeleteFile* entry : actions.delete_action->files()) {
                list_of_steps.push_back(Step{StepKind::DELETE, entry->filename(), {}, entry});
            }
        }
        if (actions.move_action != nullptr) {
            for (const IMoveFile* entry : actions.move_action->files()) {
                list_of_steps.push_back(Step{StepKind::MOVE, entry->original_filename(), entry->new_filename()});
            }
        }
        if (actions.emplace_action != nullptr) {
            for (const IEmplaceFile* entry : actions.emplace_action->files()) {
                // The source name is not kept in the step, so it has to be checked here, before it
                // is dropped.
                if (!is_lexically_contained(entry->source_filename())) {
                    throw PerformUpdateError("Asset " + in_quotes(refused_name_text(entry->source_filename())) +
                                             " is outside the temporary directory");
                }
                list_of_steps.push_back(Step{StepKind::EMPLACE, entry->target_filename(), {}});
            }
        }
        if (actions.attribute_action != nullptr) {
            for (const ISetFileAttribute* entry : actions.attribute_action->files()) {
                list_of_steps.push_back(Step{StepKind::ATTRIBUTES, entry->filename(), {}});
            }
        }
    }
    return list_of_steps;
}

// Walks the steps over the disk as the performer will, keeping what the earlier steps have
// made of each name.
class SequenceChecker {
public:
    explicit SequenceChecker(const IUpdateSequence& sequence)
        : root_directory_(sequence.root_directory()), list_of_steps_(steps_of(sequence)) {
        for (std::size_t index = 0; index < list_of_steps_.size(); ++index) {
            const Step& step = list_of_steps_[index];
            // Setting attributes creates nothing, so the parents of such a name are not tested.
            check_name(step.filename, step.kind != StepKind::ATTRIBUTES);
            // Indexes are appended in rising order, which the binary search in is_replaced_after
            // depends on.
            map_of_naming_steps_[key_of(step.filename)].push_back(index);
            if (step.kind != StepKind::MOVE) continue;
            check_name(step.second_filename, true);
            auto& naming = map_of_naming_steps_[key_of(step.second_filename)];
            // A move from "a" to "./a" has one key for both names; without this test its index
            // would be entered twice.
            if (naming.empty() || naming.back() != index) naming.push_back(index);
        }
        // The launch file is listed as touched even if no step names it, but it is not treated as
        // a file to be written.
        if (const auto launch_filename = sequence.launch_filename()) {
            check_name(*launch_filename, false);
            touch(*launch_filename);
        }
    }

    SequenceCheckResult run() {
        for (std::size_t index = 0; index < list_of_steps_.size(); ++index) {
            const Step& step = list_of_steps_[index];
            switch (step.kind) {
                case StepKind::DELETE:
                    check_deletion(step, index);
                    break;
                case StepKind::MOVE:
                    check_move(step);
                    break;
                case StepKind::EMPLACE:
                    check_writing(step.filename, "written");
                    break;
                case StepKind::ATTRIBUTES:
                    // An absent file passes here; only a name known to be a directory or a special
                    // file is refused.
                    if (state_of(step.filename) == EntryState::DIRECTORY ||
                        state_of(step.filename) == EntryState::OTHER) {
                        fail("Failed to set attributes of file", step.filename, "it is not a regular file");
                    }
                    break;
            }
        }
        // The result is moved out of the member, so run() is meant to be called once per checker.
        return std::move(result_);
    }

private:
    [[nodiscard]] std::filesystem::path joined(const std::filesystem::path& filename) const {
        return root_directory_.empty() ? filename : root_directory_ / filename;
    }

    [[noreturn]] void fail(const std::string& what, const std::filesystem::path& filename,
                           const std::string& detail) const {
        throw PerformUpdateError(what + " " + in_quotes(joined(filename).string()) + ": " + detail);
    }

    void touch(const std::filesystem::path& filename) {
        // The insertion succeeds only for a new key, so the list keeps the first spelling met:
        // after "a/./b", the name "a/b" adds nothing.
        if (touched_keys_.insert(key_of(filename)).second) result_.list_of_touched_files.push_back(filename);
    }

    void check_name(const std::filesystem::path& filename, bool is_changed) {
        const auto fail_outside = [&] {
            throw PerformUpdateError("File " + in_quotes(refused_name_text(filename)) +
                                     " is outside the application directory " + in_quotes(path_text(root_directory_)));
        };
        const auto fail_fault = [&](const std::string& fault) {
            throw PerformUpdateError("File " + in_quotes(path_text(filename)) + " can't be updated: " + fault);
        };
        if (!is_lexically_contained(filename)) fail_outside();
        // Before the links are resolved, which fails for names the system can't take.
        if (const auto fault = try_find_filename_fault(filename)) fail_fault(*fault);
        if (!try_join_inside(root_directory_, filename)) fail_outside();
        if (is_changed) {
            if (const auto fault = try_find_parent_fault(root_directory_, filename)) fail_fault(*fault);
        }
        touch(filename);
    }

    [[nodiscard]] EntryState state_of(const std::filesystem::path& filename) const {
        // A simulated state wins over the disk, which still shows how things were before the first
        // step.
        if (const auto found = map_of_states_.find(key_of(filename)); found != map_of_states_.end()) {
            return found->second;
        }
        std::error_code error;
        // Links are not followed, so a link counts as FILE wherever it points. A failed query does
        // not throw and reads as ABSENT, like a missing file.
        const auto status = std::filesystem::symlink_status(joined(filename), error);
        if (!std::filesystem::exists(status)) return EntryState::ABSENT;
        if (std::filesystem::is_directory(status)) return EntryState::DIRECTORY;
        if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) return EntryState::FILE;
        return EntryState::OTHER;
    }

    // A file appears at the name: no directory may be there, and none of its parents may be a
    // file that an earlier step put there.
    void check_writing(const std::filesystem::path& filename, const std::string& verb) {
        // An existing FILE is accepted, because an emplacement may overwrite; check_move rules
        // that case out itself before calling.
        const EntryState state = state_of(filename);
        if (state == EntryState::DIRECTORY) fail("Failed to write file", filename, "it is a directory");
        if (state == EntryState::OTHER) fail("Failed to write file", filename, "it is not a regular file");
        std::filesystem::path parent;
        // For "a/b/c.txt" this visits "a", then "a/b". Recording them as directories makes a later
        // step that deletes or writes a file at "a" fail.
        for (const auto& component : filename.parent_path()) {
            parent /= component;
            if (state_of(parent) == EntryState::FILE) {
                fail("Failed to write file", filename,
                     "it can't be " + verb + " under the file " + in_quotes(path_text(parent)));
            }
            map_of_states_[key_of(parent)] = EntryState::DIRECTORY;
        }
        map_of_states_[key_of(filename)] = EntryState::FILE;
    }

    // Whether the next step that names the file writes it anew.
    [[nodiscard]] bool is_replaced_after(std::size_t index, const std::filesystem::path& filename) const {
        // The lookup can't miss, since the constructor entered the names of each step. With the
        // file named by steps 2, 5 and 7, a deletion at index 5 finds step 7, and counts as
        // replaced only if that step emplaces the file.
        const std::vector<std::size_t>& naming = map_of_naming_steps_.at(key_of(filename));
        const auto next = std::upper_bound(naming.begin(), naming.end(), index);
        if (next == naming.end()) return false;
        const Step& step = list_of_steps_[*next];
        return step.kind == StepKind::EMPLACE && key_of(step.filename) == key_of(filename);
    }

    void check_deletion(const Step& step, std::size_t index) {
        const EntryState state = state_of(step.filename);
        if (state == EntryState::DIRECTORY) fail("Failed to remove file", step.filename, "it is a directory");
        if (state == EntryState::OTHER)
            fail("Failed to remove file", step.filename, "it is not a regular file or a link");
        // Deleting an absent file is no error at this stage; the entry's must_exist flag is not
        // read here.
        if (state != EntryState::FILE) return;
        if (is_replaced_after(index, step.filename)) {
            // The state stays FILE, because the old file remains until it is overwritten. A step
            // in between that writes below this name is therefore refused.
            result_.set_of_replaced_deletions.insert(step.deletion);
            return;
        }
        map_of_states_[key_of(step.filename)] = EntryState::ABSENT;
    }

    void check_move(const Step& step) {
        const EntryState state = state_of(step.filename);
        // A move whose original is absent changes no state, and its new name is not examined for
        // being taken.
        if (state == EntryState::ABSENT) return;
        const auto fail_move = [&](const std::string& detail) {
            throw PerformUpdateError("Failed to rename file " + in_quotes(joined(step.filename).string()) + " to " +
                                     in_quotes(joined(step.second_filename).string()) + ": " + detail);
        };
        if (state != EntryState::FILE) fail_move("it is not a regular file or a link");
        // This must come before check_writing, which accepts an existing file and then marks the
        // name as FILE. It also refuses a move of a file onto its own name.
        if (state_of(step.second_filename) != EntryState::ABSENT) fail_move("the new name is already taken");
        check_writing(step.second_filename, "moved");
        // Freeing the old name lets a later step use it: after "b" moves to "c", "a" may move to
        // "b".
        map_of_states_[key_of(step.filename)] = EntryState::ABSENT;
    }

    std::filesystem::path root_directory_;
    std::vector<Step> list_of_steps_;
    // Holds only names whose state a step has set; for the others state_of asks the disk.
    std::map<std::string, EntryState> map_of_states_;
    // The steps that name each file, in running order.
    std::map<std::string, std::vector<std::size_t>> map_of_naming_steps_;
    std::set<std::string> touched_keys_;
    SequenceCheckResult result_;
};

}  // namespace

// Names are checked while the checker is built and steps while it runs, so a bad name in the last
// step is reported before a conflict in the first.
SequenceCheckResult check_update_sequence(const IUpdateSequence& sequence) {
    return SequenceChecker(sequence).run();
}

}  // namespace torvix
