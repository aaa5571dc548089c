#include "client/database/tease_database_loader.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "client/database/database_load_error.hpp"
#include "client/database/database_member_id.hpp"
#include "client/database/json_database_document.hpp"
#include "client/database/json_node_reader.hpp"
#include "client/database/tease_decoder.hpp"
#include "client/database/whole_file_reader.hpp"
#include "client/database/xz_decompressor.hpp"
#include "client/output/print_timed_activity.hpp"
#include "common/util/quote.hpp"

namespace torvix {

namespace ondemand = simdjson::ondemand;

namespace {

std::int64_t read_member_id(std::string_view raw_id, std::string_view name_of_id, std::int64_t minimum) {
    const auto id = try_parse_member_id(raw_id);
    if (!id) throw DatabaseLoadError("Invalid " + std::string{name_of_id} + " value " + in_quotes(raw_id));
    if (*id < minimum) {
        throw DatabaseLoadError("Out of range " + std::string{name_of_id} + " " + in_quotes(std::to_string(*id)));
    }
    return *id;
}

AuthorMap assemble_authors(ondemand::value authors_value) {
    AuthorMap authors;
    for (auto field_result : take_json(authors_value.get_object())) {
        ondemand::field field = take_json(std::move(field_result));
        const std::int64_t author_id = read_member_id(read_json_key(field), "authorId", 0);
        ondemand::value value = field.value();
        if (take_json(value.type()) != ondemand::json_type::object) {
            throw DatabaseLoadError("Database author object @" + std::to_string(author_id) + " is not a dictionary");
        }
        const JsonNode object = read_json_node(value);
        try {
            authors.insert_or_assign(author_id, std::make_shared<const Author>(load_author(author_id, object)));
        } catch (const AuthorLoadError& error) {
            throw DatabaseLoadError(std::string{"Author load error: "} + error.what());
        }
    }
    return authors;
}

// `discard_before` is told where each tease begins: nothing before it is read again.
std::vector<Tease> assemble_teases(ondemand::value teases_value, const AuthorMap& authors,
                                   const std::function<void(const char*)>& discard_before) {
    std::vector<Tease> teases;
    // A repeated id replaces the earlier tease in the earlier one's place.
    std::unordered_map<std::int64_t, std::size_t> index_of_id;
    for (auto field_result : take_json(teases_value.get_object())) {
        ondemand::field field = take_json(std::move(field_result));
        const std::int64_t tease_id = read_member_id(read_json_key(field), "teaseId", 1);
        ondemand::value value = field.value();
        discard_before(value.raw_json_token().data());
        if (take_json(value.type()) != ondemand::json_type::object) {
            throw DatabaseLoadError("Database tease object #" + std::to_string(tease_id) + " is not a dictionary");
        }
        const JsonNode object = read_json_node(value);
        try {
            Tease tease = load_tease(tease_id, object, authors);
            const auto [existing, inserted] = index_of_id.try_emplace(tease_id, teases.size());
            if (inserted) {
                teases.push_back(std::move(tease));
            } else {
                teases[existing->second] = std::move(tease);
            }
        } catch (const TeaseLoadError& error) {
            throw DatabaseLoadError(std::string{"Tease load error: "} + error.what());
        }
    }
    return teases;
}

std::vector<Tease> load_steps(const std::filesystem::path& path, IProgressDisplay& display,
                              const PercentageSlice& slice) {
    IPrinter& printer = display.normal_printer();

    display.set_activity_text("Read");
    std::string compressed;
    {
        PrintTimedActivity timer(printer, "  Read", "     : ");
        std::string reason;
        auto bytes = try_read_whole_file(path, reason);
        if (!bytes) throw DatabaseLoadError("File access error: " + reason);
        compressed = std::move(*bytes);
    }
    slice.set_progress_percentage(7);

    display.set_activity_text("Unpack");
    PaddedBuffer json;
    {
        PrintTimedActivity timer(printer, "  Unpack", "   : ");
        try {
            json = decompress_xz(compressed);
        } catch (const UnpackError& error) {
            throw DatabaseLoadError(std::string{"Unpack failed: "} + error.what());
        }
    }
    // Only the unpacked text is needed from here on.
    std::string{}.swap(compressed);
    slice.set_progress_percentage(45);

    display.set_activity_text("Parse");
    JsonDatabaseDocument document(json);
    {
        PrintTimedActivity timer(printer, "  Parse", "    : ");
        document.parse();
    }
    document.check_format(TEASE_DATABASE_FORMAT);
    slice.set_progress_percentage(78);

    display.set_activity_text("Assemble");
    document.check_object_member("ats", "authors");
    document.check_object_member("tss", "teases");
    std::vector<Tease> teases;
    {
        PrintTimedActivity timer(printer, "  Assemble", " : ");
        try {
            AuthorMap authors;
            document.visit_member("ats", [&](ondemand::value value) { authors = assemble_authors(value); });
            // The teases are the last thing read, and the largest: give back the text behind them as
            // they are built, so that the document and the records are not both held whole.
            const auto discard_before = [&json](const char* position) {
                json.discard_before(static_cast<std::size_t>(position - json.data()));
            };
            document.visit_member("tss", [&](ondemand::value value) {
                teases = assemble_teases(value, authors, discard_before);
            });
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
    display.set_activity_category("Database");
    PrintTimedActivity timer(display.normal_printer(), "Load database\n", "Load completed: ");
    try {
        return load_steps(path, display, slice);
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
