/*
 * Writes a pending snapshot either in the calling thread or in one background thread, both through
 * try_write_pending. The pending data is handed over once, and the outcome of a background write
 * is kept in State until wait() collects it. State lives on the heap, so its address stays the
 * same for the running thread when the writer object is moved.
 */
#include "client/database/catalogue_snapshot_writer.hpp"

#include <system_error>
#include <thread>

namespace torvix {

namespace {

bool try_write_pending(const PendingCatalogueSnapshot& pending, std::span<const Tease> teases, std::string& error) {
    std::optional<FileIdentity> identity = pending.identity;
    if (!identity) identity = try_identify_file(pending.tease_file_path, error);
    if (!identity) return false;
    // Teases loaded from an earlier version must not be stored under the identity of the present
    // file.
    if (identity->stamp != pending.stamp_when_loaded) {
        error = "the tease file changed while it was loaded";
        return false;
    }
    try {
        write_catalogue_snapshot(pending.snapshot_path, CatalogueSnapshotContent{*identity, pending.list_of_lines},
                                 teases);
    } catch (const CatalogueSnapshotError& failure) {
        error = failure.what();
        return false;
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return false;
    }
    return true;
}

}  // namespace

struct CatalogueSnapshotWriter::State {
    std::optional<PendingCatalogueSnapshot> pending;
    std::thread thread;
    std::optional<std::string> failure;

    ~State() {
        // Destroying a joinable std::thread ends the program, and the thread still uses this State
        // and the borrowed teases.
        if (thread.joinable()) thread.join();
    }
};

CatalogueSnapshotWriter::CatalogueSnapshotWriter() = default;

CatalogueSnapshotWriter::CatalogueSnapshotWriter(PendingCatalogueSnapshot pending)
    : state_(std::make_unique<State>()) {
    state_->pending = std::move(pending);
}

CatalogueSnapshotWriter::CatalogueSnapshotWriter(CatalogueSnapshotWriter&&) noexcept = default;
CatalogueSnapshotWriter& CatalogueSnapshotWriter::operator=(CatalogueSnapshotWriter&&) noexcept = default;
CatalogueSnapshotWriter::~CatalogueSnapshotWriter() = default;

bool CatalogueSnapshotWriter::is_pending() const { return state_ && state_->pending.has_value(); }

bool CatalogueSnapshotWriter::try_write(std::span<const Tease> teases, std::string& error) {
    if (!is_pending()) {
        error = "nothing to write";
        return false;
    }
    const PendingCatalogueSnapshot pending = std::move(*state_->pending);
    // Moving out of an optional's value leaves it engaged, so is_pending() would stay true without
    // the reset.
    state_->pending.reset();
    return try_write_pending(pending, teases, error);
}

void CatalogueSnapshotWriter::start_writing(std::span<const Tease> teases) {
    if (!is_pending() || state_->thread.joinable()) return;
    State& state = *state_;
    try {
        // The lambda owns the pending data but only borrows the teases and the State.
        state.thread = std::thread([&state, teases, pending = std::move(*state.pending)] {
            std::string error;
            if (!try_write_pending(pending, teases, error)) state.failure = error;
        });
    } catch (const std::system_error& error) {
        state.failure = error.what();
    }
    state.pending.reset();
}

std::optional<std::string> CatalogueSnapshotWriter::wait() {
    if (!state_) return std::nullopt;
    // The join must come before failure is read, since the thread may still be setting it.
    if (state_->thread.joinable()) state_->thread.join();
    return state_->failure;
}

}  // namespace torvix
