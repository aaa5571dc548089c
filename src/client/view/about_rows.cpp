/*
 * Gathers the facts for the about window and turns them into rows of text. The machine's facts are
 * read into one plain struct first, and building the rows takes that struct with a manifest that
 * may be null. A fact that could not be read shows as an "unknown" text instead of dropping its
 * row, so the list keeps the same rows in the same order.
 */
#include "client/view/about_rows.hpp"

#include "build_settings.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "common/system/platform.hpp"
#include "common/util/iso_date.hpp"
#include "common/util/number_text.hpp"
#include "common/util/tease_urls.hpp"

namespace torvix {

namespace {

// A missing reading becomes "unknown", while a reading of 0 counts as known and is formatted like
// other sizes.
std::string size_text(const std::optional<std::uint64_t>& bytes) {
    return bytes ? unit_size(*bytes).text() : std::string("unknown");
}

std::string count_text(const std::optional<unsigned>& count) {
    return count ? std::to_string(*count) : std::string("unknown");
}

std::string terms_of_service_url() {
    return std::string("https://") + build_settings::TEASE_WEBSITE_HOST + "/terms";
}

}  // namespace

AboutSystemFacts read_about_system_facts(std::string runtime_name, std::string runtime_version) {
    // Designated initialisers must follow the order in which AboutSystemFacts declares its
    // members, so a new member goes in at the same place in both.
    return AboutSystemFacts{
        .architecture = machine_architecture(),
        .operating_system_identifier = std::string(OPERATING_SYSTEM_IDENTIFIER),
        .operating_system_description = operating_system_description(),
        .memory = read_memory_info(),
        .processor = read_processor_info(),
        .runtime_name = std::move(runtime_name),
        .runtime_version = std::move(runtime_version),
    };
}

// Without a manifest the first two rows read "Torvix, unknown variant" and "unknown version,
// unknown date".
std::vector<AboutRow> make_about_rows(const ILocalManifest* local_manifest, const AboutSystemFacts& facts) {
    // A std::string copy, because a string_view cannot be joined to text with +.
    const std::string name(APPLICATION_NAME);
    const std::string variant = local_manifest ? local_manifest->variant_name() : "unknown variant";
    const std::string version = local_manifest ? local_manifest->version_number().text() : "unknown version";
    const std::string date = local_manifest ? format_iso_date(local_manifest->date()) : "unknown date";
    const std::string processor_name = facts.processor.name.empty() ? "unknown processor" : facts.processor.name;
    const std::string profile_url = get_url_of_author(APPLICATION_AUTHOR_ID);
    return {
        {"Application", name + ", " + variant, std::nullopt},
        {"Version", version + ", " + date, std::nullopt},
        {"Support Topic", build_settings::SUPPORT_URL, build_settings::SUPPORT_URL},
        {"Author", std::string(APPLICATION_AUTHOR_NAME), std::nullopt},
        {"Author Profile", profile_url, profile_url},
        {"Machine",
         facts.architecture + ", " + facts.operating_system_identifier + ", " + facts.operating_system_description,
         std::nullopt},
        {"Memory",
         size_text(facts.memory.total_bytes) + " total, " + size_text(facts.memory.process_resident_bytes) +
             " used by " + name + ", " + size_text(facts.memory.available_bytes) + " free",
         std::nullopt},
        {"CPU",
         processor_name + ", " + count_text(facts.processor.physical_cores) + " cores, " +
             count_text(facts.processor.logical_processors) + " threads",
         std::nullopt},
        {facts.runtime_name, facts.runtime_version, std::nullopt},
        {"Software Licence",
         name + " is distributed under the Torvix software licence.\nSee " + build_settings::LICENCE_URL +
             " for its full text.",
         build_settings::LICENCE_URL},
        {"Tease Copyright",
         "Each tease remains the property of its author under the tease website's terms of service:\n" +
             terms_of_service_url(),
         terms_of_service_url()},
    };
}

}  // namespace torvix
