/*
 * Loads teases from a snapshot while it still matches the tease file, and from the tease file
 * otherwise. load_teases_through_snapshot derives the snapshot's path, lets try_load_snapshot test
 * it from the cheapest check to the dearest, and on a Refusal falls back to the file's own loader.
 * HeldBackPrinter keeps the text of a failed attempt out of the log, while LineKeepingDisplay
 * records the warnings and errors of a file load so that a later snapshot load can repeat them.
 * The fallback does not write a snapshot itself; it returns a pending one for the caller to write.
 */
#include "client/database/catalogue_snapshot_loader.hpp"

#include <xxhash.h>

#include <algorithm>
#include <cstdio>
#include <variant>

#include "client/database/catalogue_snapshot_file.hpp"
#include "client/database/tease_database_loader.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/output/print/print_timed_activity.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace {

constexpr const char* STALE_REASON = "made from another version of the tease file";

// Keeps what is written until it is released, and forwards everything after; text that is never
// released is dropped, so that an attempt that fails leaves no trace in the log.
class HeldBackPrinter final : public IPrinter {
public:
    explicit HeldBackPrinter(IPrinter& target) : target_(target) {}

    void write(std::string_view text) override { released_ ? target_.write(text) : held_.write(text); }
    void writeln(std::string_view text = {}) override { released_ ? target_.writeln(text) : held_.writeln(text); }
    // Answers for whichever printer receives the next text, so while text is held the state of the
    // target does not matter.
    [[nodiscard]] bool is_on_new_line() const override {
        return released_ ? target_.is_on_new_line() : held_.is_on_new_line();
    }

    // The held text has to reach the target before the flag changes, or later text would overtake
    // it.
    void release() {
        target_.write(held_.text());
        held_.clear();
        released_ = true;
    }

private:
    IPrinter& target_;
    CapturingPrinter held_;
    bool released_ = false;
};

// Forwards to a printer and keeps each whole line written.
class LineKeepingPrinter final : public RedirectablePrinter {
public:
    LineKeepingPrinter(IPrinter& target, LoggedLine::Level level, std::vector<LoggedLine>& lines)
        : RedirectablePrinter(target), level_(level), lines_(lines) {}

    // Cuts the text at each newline and leaves the rest in partial_ for the next call:
    // write("a\nb") and then writeln("c") keep the two lines "a" and "bc".
    void write(std::string_view text) override {
        get_target_printer().write(text);
        for (std::size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
            partial_ += text.substr(0, end);
            keep_partial();
        }
        partial_ += text;
    }
    void writeln(std::string_view text = {}) override {
        get_target_printer().writeln(text);
        partial_ += text;
        keep_partial();
    }
    [[nodiscard]] bool is_on_new_line() const override { return get_target_printer().is_on_new_line(); }

private:
    void keep_partial() {
        lines_.push_back(LoggedLine{level_, std::move(partial_)});
        // A moved-from string has an unspecified value, so it is emptied before the next line is
        // gathered.
        partial_.clear();
    }

    LoggedLine::Level level_;
    // Shared by the warning and the error printer, which keeps lines of both levels in the order
    // they were written.
    std::vector<LoggedLine>& lines_;
    std::string partial_;
};

// Passes a load through to a display and keeps the warning and error lines it writes.
class LineKeepingDisplay final : public IProgressDisplay {
public:
    explicit LineKeepingDisplay(IProgressDisplay& display)
        : display_(display),
          warning_(display.warning_printer(), LoggedLine::Level::WARNING, lines_),
          error_(display.error_printer(), LoggedLine::Level::ERROR, lines_) {}

    void set_subtitle_text(std::string_view text) override { display_.set_subtitle_text(text); }
    void set_action_text(std::string_view text) override { display_.set_action_text(text); }
    void set_activity_category(std::string_view text) override { display_.set_activity_category(text); }
    void set_activity_text(std::string_view text) override { display_.set_activity_text(text); }
    void set_progress_percentage(int percentage) override { display_.set_progress_percentage(percentage); }
    IPrinter& normal_printer() override { return display_.normal_printer(); }
    IPrinter& warning_printer() override { return warning_; }
    IPrinter& error_printer() override { return error_; }
    void prompt_on_exit(bool show_log = true) override { display_.prompt_on_exit(show_log); }
    void print_warning_and_prompt_on_exit(std::string_view message) override {
        display_.print_warning_and_prompt_on_exit(message);
    }
    void print_fatal_and_prompt_on_exit(std::string_view message) override {
        display_.print_fatal_and_prompt_on_exit(message);
    }
    void enter_scope() override { display_.enter_scope(); }
    void leave_scope() override { display_.leave_scope(); }

    [[nodiscard]] bool has_errors() const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [](const LoggedLine& line) { return line.level == LoggedLine::Level::ERROR; });
    }
    // Empties the display's record, so has_errors() must be asked first.
    [[nodiscard]] std::vector<LoggedLine> take_lines() { return std::move(lines_); }

private:
    IProgressDisplay& display_;
    std::vector<LoggedLine> lines_;
    LineKeepingPrinter warning_;
    LineKeepingPrinter error_;
};

// A snapshot load that was refused: why (empty when the tease file itself is the problem, which
// the load from the file then reports) and what was learnt of the file on the way.
struct Refusal {
    std::string reason;
    std::optional<FileIdentity> identity;
};

// Gives the teases only when path, stamp and content hash all match. The stamp and the snapshot's
// table of contents are checked first because they cost little; hashing reads the whole tease file
// and is put off until those agree.
std::variant<std::vector<Tease>, Refusal> try_load_snapshot(const std::filesystem::path& snapshot_path,
                                                            const std::string& tease_file_path,
                                                            IProgressDisplay& display, const PercentageSlice& slice) {
    // Declared outside the try block so that an identity found before a failure survives into the
    // handlers and goes back to the caller.
    Refusal refusal;
    HeldBackPrinter printer(display.normal_printer());
    try {
        std::vector<Tease> teases;
        std::vector<LoggedLine> lines;
        {
            PrintTimedActivity timer(printer, "Load database\n", "Load completed: ");
            {
                PrintTimedActivity step_timer(printer, "  Snapshot", " : ");
                display.set_activity_text("Snapshot");
                std::string error;
                const std::optional<FileStamp> stamp = try_stamp_file(tease_file_path, error);
                // The reason stays empty here and after a failed identification: the tease file is
                // at fault, and the text in error is left for the file's loader to report in its
                // own way.
                if (!stamp) return refusal;
                CatalogueSnapshotReader reader(snapshot_path);
                const FileIdentity& source = reader.content().source;
                // The snapshot's name holds only a 64-bit hash of the path, so two paths could
                // share one name; comparing the stored path tells them apart.
                if (source.absolute_path != tease_file_path || source.stamp != *stamp) {
                    refusal.reason = STALE_REASON;
                    return refusal;
                }
                // Stored in the refusal at once, so that if a block then turns out damaged, the
                // new snapshot can be written without hashing the file again.
                refusal.identity = try_identify_file(tease_file_path, error);
                if (!refusal.identity) return refusal;
                // Catches a rewrite that kept the stamp: 1000 bytes replaced by 1000 others with
                // the old time restored pass the check above, but differ in content_hash.
                if (*refusal.identity != source) {
                    refusal.reason = STALE_REASON;
                    return refusal;
                }
                teases = reader.read_teases([&slice](int percentage) { slice.set_progress_percentage(percentage); });
                // Copied, since the reader and its content end with this scope.
                lines = reader.content().list_of_lines;
            }
            // Reached only once every tease has been read. The step timer has ended by now, so
            // whatever it wrote is in the held text and comes out ahead of the repeated lines.
            printer.release();
            for (const LoggedLine& line : lines) {
                (line.level == LoggedLine::Level::ERROR ? display.error_printer() : display.warning_printer())
                    .writeln(line.text);
            }
        }
        return teases;
    } catch (const CatalogueSnapshotError& error) {
        refusal.reason = error.what();
    } catch (const std::bad_alloc&) {
        refusal.reason = "out of memory";
    }
    return refusal;
}

}  // namespace

// Hashes the path text as it stands, so two spellings of one path would give two snapshots;
// callers pass a normalised path. The name takes 7 + 16 + 9 = 32 characters and a terminator,
// which fits the buffer.
std::filesystem::path catalogue_snapshot_path(const std::filesystem::path& snapshot_directory,
                                              const std::filesystem::path& absolute_tease_file_path) {
    const std::string path_text = absolute_tease_file_path.string();
    char name[64];
    std::snprintf(name, sizeof name, "teases-%016llx.snapshot",
                  static_cast<unsigned long long>(XXH3_64bits(path_text.data(), path_text.size())));
    return snapshot_directory / name;
}

SnapshotTeaseLoad load_teases_through_snapshot(const std::filesystem::path& path,
                                               const std::filesystem::path& snapshot_directory,
                                               IProgressDisplay& display, const PercentageSlice& slice) {
    std::error_code path_error;
    // Normalising works on the text alone: "/data/./x/../teases.json" becomes "/data/teases.json",
    // and symbolic links are not resolved.
    const std::filesystem::path absolute = std::filesystem::absolute(path, path_error).lexically_normal();
    SnapshotTeaseLoad load;
    // Without an absolute path there is no stable snapshot name, so the file is loaded with no
    // snapshot read or asked for.
    if (path_error) {
        load.teases = load_teases_from_database_file(path, display, slice);
        return load;
    }
    const std::filesystem::path snapshot_path = catalogue_snapshot_path(snapshot_directory, absolute);

    display.set_activity_category("Database");
    auto attempt = try_load_snapshot(snapshot_path, absolute.string(), display, slice);
    if (auto* teases = std::get_if<std::vector<Tease>>(&attempt)) {
        load.teases = std::move(*teases);
        return load;
    }
    Refusal& refusal = std::get<Refusal>(attempt);
    if (!refusal.reason.empty()) {
        display.normal_printer().writeln("Catalogue snapshot " + in_quotes(snapshot_path.string()) +
                                         " not used: " + refusal.reason);
    }

    std::string error;
    // Taken before the load on purpose: if the file changes during or after it, the writer finds
    // another stamp and writes nothing. A stamp taken afterwards could pair the old teases with
    // the new file.
    const std::optional<FileStamp> stamp = try_stamp_file(absolute, error);
    LineKeepingDisplay keeping(display);
    load.teases = load_teases_from_database_file(path, keeping, slice);
    // A load that logged an error gets no snapshot, so the next start reads the tease file again;
    // warnings do not prevent one, as they are stored and repeated.
    if (stamp && !keeping.has_errors()) {
        PendingCatalogueSnapshot pending;
        pending.snapshot_path = snapshot_path;
        pending.tease_file_path = absolute;
        pending.stamp_when_loaded = *stamp;
        // The hash belongs to the file as it was during the attempt. If the stamp has moved since,
        // it is dropped and the writer identifies the file afresh.
        if (refusal.identity && refusal.identity->stamp == *stamp) pending.identity = std::move(refusal.identity);
        pending.list_of_lines = keeping.take_lines();
        load.pending_snapshot = std::move(pending);
    }
    return load;
}

}  // namespace torvix
