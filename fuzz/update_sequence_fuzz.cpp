// The input as the update sequence file that the restarted program carries out, loaded as the
// update step loads it and read whole. Nothing is carried out: the document names places on
// disk. A sequence that loads must be written in the file form and load back the same.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/updater/manifest/schema_errors.hpp"
#include "client/updater/update_sequence_schema.hpp"
#include "common/util/json_text.hpp"
#include "support/fuzz_check.hpp"

namespace torvix::fuzz {
namespace {

std::size_t read_everything(const IUpdateSequence& sequence) {
    std::size_t size = sequence.root_directory().string().size() + sequence.temp_directory().string().size();
    if (const auto launch = sequence.launch_filename()) size += launch->string().size();
    for (const auto& [priority, action] : sequence.move_files_actions()) size += action.files().size();
    for (const auto& [priority, action] : sequence.emplace_files_actions()) size += action.files().size();
    for (const auto& [priority, action] : sequence.delete_files_actions()) size += action.files().size();
    for (const auto& [priority, action] : sequence.set_files_attribute_actions()) size += action.files().size();
    return size;
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string reason;
    const auto document = try_parse_json(input, &reason);
    if (!document) return 0;
    UpdateSequenceSchema sequence;
    try {
        sequence.load(*document);
    } catch (const SchemaLoadError&) {
        return 0;
    }
    volatile std::size_t sink = read_everything(sequence);
    static_cast<void>(sink);

    const std::string text = sequence.to_file_text();
    const auto written = try_parse_json(text, &reason);
    require(written.has_value(), "a loaded sequence is written as JSON");
    UpdateSequenceSchema reloaded;
    try {
        reloaded.load(*written);
    } catch (const SchemaLoadError& error) {
        fail(std::string("a written sequence loads again: ") + error.what());
    }
    require(reloaded.to_file_text() == text, "a written sequence loads back the same");
    return 0;
}
