#include "client/database/tease_database_loader.hpp"

#include <algorithm>
#include <functional>

#include "client/database/database_load_error.hpp"
#include "client/database/json_database_document.hpp"
#include "client/database/json_node_reader.hpp"
#include "client/database/streaming_tease_assembler.hpp"
#include "client/database/streaming_xz_decompressor.hpp"
#include "client/database/tease_assembly.hpp"
#include "client/database/whole_file_reader.hpp"
#include "client/database/xz_decompressor.hpp"
#include "common/output/print/print_timed_activity.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

namespace {

// Unpacks on a second thread while this one builds the teases from the text unpacked so far.
class OverlappedLoad {
public:
    explicit OverlappedLoad(std::string_view compressed) : unpacker_(compressed), assembler_(unpacker_.buffer()) {}

    // Runs until the text is unpacked; false when this unpacker could not unpack it.
    bool unpack() {
        while (!progress_.finished) {
            progress_ = unpacker_.wait_for_more_than(progress_.available);
            if (!progress_.finished && assembler_.state() == StreamingTeaseAssembler::State::WORKING) {
                (void)assembler_.advance(progress_.available, false);
            }
        }
        progress_ = unpacker_.wait_until_finished();
        return progress_.succeeded;
    }

    // Builds the rest of the teases; empty when the assembler gave up on this text.
    std::optional<std::vector<Tease>> try_finish() {
        if (assembler_.state() == StreamingTeaseAssembler::State::WORKING) {
            (void)assembler_.advance(progress_.available, true);
        }
        if (assembler_.state() != StreamingTeaseAssembler::State::COMPLETE) return std::nullopt;
        return assembler_.take_teases();
    }

private:
    StreamingXzDecompressor unpacker_;
    StreamingTeaseAssembler assembler_;
    StreamingXzDecompressor::Progress progress_;
};

PaddedBuffer unpack_whole(std::string_view compressed) {
    try {
        return decompress_xz(compressed);
    } catch (const UnpackError& error) {
        throw DatabaseLoadError(std::string{"Unpack failed: "} + error.what());
    }
}

// The decoded authors and teases of a whole, parsed document.
std::vector<Tease> assemble_document(JsonDatabaseDocument& document, PaddedBuffer& json) {
    AuthorMap authors;
    document.visit_member("ats", [&](ondemand::value value) { authors = assemble_authors(value); });
    std::vector<Tease> teases;
    document.visit_member("tss", [&](ondemand::value value) {
        TeaseListBuilder builder;
        for (auto field_result : take_json(value.get_object())) {
            ondemand::field field = take_json(std::move(field_result));
            const std::int64_t tease_id = read_member_id(read_json_key(field), "teaseId", 1);
            ondemand::value tease_value = field.value();
            // The teases are the last thing read, and the largest: give back the text behind
            // them as they are built, so that the document and the records are not both held whole.
            json.discard_before(static_cast<std::size_t>(tease_value.raw_json_token().data() - json.data()));
            builder.add(tease_id, tease_value, authors);
        }
        teases = builder.take();
    });
    return teases;
}

std::vector<Tease> load_steps(const std::filesystem::path& path, IProgressDisplay& display,
                              const PercentageSlice& slice, const TeaseLoadOptions& options) {
    IPrinter& printer = display.normal_printer();

    display.set_activity_text("Read");
    PaddedBuffer compressed;
    {
        PrintTimedActivity timer(printer, "  Read", "     : ");
        std::string reason;
        auto bytes = try_read_whole_file(path, reason);
        if (!bytes) throw DatabaseLoadError("File access error: " + reason);
        compressed = std::move(*bytes);
    }
    slice.set_progress_percentage(7);

    // The overlapped load gives up on anything but the plain layout and on any problem; the
    // whole-document load then unpacks again and goes on from there, naming any problem itself.
    display.set_activity_text("Unpack");
    std::optional<OverlappedLoad> overlapped;
    PaddedBuffer json;
    {
        PrintTimedActivity timer(printer, "  Unpack", "   : ");
        if (options.overlap_unpacking) {
            overlapped.emplace(compressed.view());
            if (!overlapped->unpack()) overlapped.reset();
        }
        if (!overlapped) json = unpack_whole(compressed.view());
    }
    if (!overlapped) compressed.release();
    slice.set_progress_percentage(45);

    display.set_activity_text("Parse");
    std::optional<std::vector<Tease>> overlapped_teases;
    std::optional<JsonDatabaseDocument> document;
    {
        PrintTimedActivity timer(printer, "  Parse", "    : ");
        if (overlapped) {
            overlapped_teases = overlapped->try_finish();
            overlapped.reset();
            if (!overlapped_teases) json = unpack_whole(compressed.view());
            compressed.release();
        }
        if (!overlapped_teases) {
            document.emplace(json);
            document->parse();
        }
    }
    if (document) document->check_format(TEASE_DATABASE_FORMAT);
    slice.set_progress_percentage(78);

    display.set_activity_text("Assemble");
    if (document) {
        document->check_object_member("ats", "authors");
        document->check_object_member("tss", "teases");
    }
    std::vector<Tease> teases;
    {
        PrintTimedActivity timer(printer, "  Assemble", " : ");
        try {
            teases = document ? assemble_document(*document, json) : std::move(*overlapped_teases);
        } catch (const JsonDecodeError& error) {
            throw DatabaseLoadError(std::string{"JSON decode error: "} + error.what());
        }
    }
    slice.set_progress_percentage(100);
    return teases;
}

template <typename Better>
std::optional<std::chrono::year_month_day> try_get_extreme_date(std::span<const Tease> teases, Better better) {
    if (teases.empty()) return std::nullopt;
    std::chrono::year_month_day best = teases.front().date();
    for (const Tease& tease : teases) {
        if (better(tease.date(), best)) best = tease.date();
    }
    return best;
}

}  // namespace

std::vector<Tease> load_teases_from_database_file(const std::filesystem::path& path, IProgressDisplay& display,
                                                  const PercentageSlice& slice) {
    return load_teases_from_database_file(path, display, slice, TeaseLoadOptions{});
}

std::vector<Tease> load_teases_from_database_file(const std::filesystem::path& path, IProgressDisplay& display,
                                                  const PercentageSlice& slice, const TeaseLoadOptions& options) {
    display.set_activity_category("Database");
    PrintTimedActivity timer(display.normal_printer(), "Load database\n", "Load completed: ");
    try {
        return load_steps(path, display, slice, options);
    } catch (const simdjson::simdjson_error& error) {
        // A parser fault that escaped the checks above still reads as one.
        display.error_printer().writeln(std::string{"JSON decode error: "} + error.what());
    } catch (const std::exception& error) {
        // A damaged or missing file must never stop start-up: report it and go on without teases.
        display.error_printer().writeln(error.what());
    }
    return {};
}

std::optional<std::chrono::year_month_day> try_get_oldest_tease_date(std::span<const Tease> teases) {
    return try_get_extreme_date(teases, std::less<>{});
}

std::optional<std::chrono::year_month_day> try_get_newest_tease_date(std::span<const Tease> teases) {
    return try_get_extreme_date(teases, std::greater<>{});
}

}  // namespace torvix
