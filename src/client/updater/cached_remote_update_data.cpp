/*
 * Gets the two update documents, from the cache where it holds them and from the network
 * otherwise, and hands them out as one object. The update directory comes first because it names
 * the address of the version manifest. Both go through the same steps of fetching, parsing and
 * loading, and only a fully loaded document reaches its cache slot. A failed step leaves the slot
 * null, so the next call tries that document again and keeps the one already held.
 */
#include "client/updater/cached_remote_update_data.hpp"

#include <cctype>
#include <string>

#include "common/internet/address_policy.hpp"
#include "common/internet/uri_reference.hpp"
#include "common/util/json_text.hpp"
#include "common/util/quote.hpp"

namespace torvix {
namespace {

std::string capitalised(std::string_view name) {
    std::string text(name);
    // Turns "update directory" into "Update directory" to begin a message. The cast to unsigned
    // char is needed because toupper is undefined for negative char values.
    if (!text.empty()) text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    return text;
}

// Fetches, parses and loads one document; nothing (after printing why) when any step fails.
// `refusal` is a reason not to fetch the document at all, reported as its fetch failure.
template <typename Schema>
std::shared_ptr<const Schema> fetch_document(IUrlScraper& scraper, const std::string& url, std::string_view name,
                                             IPrinter& normal_printer, IPrinter& error_printer,
                                             const std::optional<std::string>& refusal = std::nullopt) {
    // Just one side of the conditional runs, so a refused address is never requested. Progress
    // messages are indented to sit under the caller's "Fetching ..." line.
    const auto result =
        refusal ? ScrapeResult::failure(*refusal)
                : scraper.try_scrape_url(url, [&](const std::optional<std::string>& message, std::optional<int>) {
                      if (message) normal_printer.writeln("  " + *message);
                  });
    if (!result.succeeded()) {
        error_printer.writeln("Failed to fetch " + std::string(name) + " from " + in_quotes(url) + ": " +
                              *result.error_message);
        return nullptr;
    }
    const std::string title = capitalised(name);
    std::string parse_error;
    const auto value = try_parse_json(result.content, &parse_error);
    if (!value) {
        error_printer.writeln(title + " " + in_quotes(url) + " could not be parsed as JSON: " + parse_error);
        return nullptr;
    }
    // The document stays local until load() has returned, so one that fails partway is dropped
    // here and cannot be cached half filled.
    auto document = std::make_shared<Schema>();
    try {
        document->load(*value);
    } catch (const SchemaLoadError& error) {
        error_printer.writeln(title + " " + in_quotes(url) + " error: " + error.what());
        return nullptr;
    }
    return document;
}

}  // namespace

RemoteUpdateDataCache& RemoteUpdateDataCache::process_wide() {
    // Built on the first call and kept until the process ends; the language makes this first
    // construction safe across threads.
    static RemoteUpdateDataCache cache;
    return cache;
}

std::optional<CachedRemoteUpdateData> CachedRemoteUpdateData::fetch(std::string_view update_directory_url,
                                                                    const IUrlScraperFactory& scraper_factory,
                                                                    IPrinter& normal_printer, IPrinter& error_printer,
                                                                    const std::stop_token& stop_token) {
    return fetch(RemoteUpdateDataCache::process_wide(), update_directory_url, scraper_factory, normal_printer,
                 error_printer, stop_token);
}

std::optional<CachedRemoteUpdateData> CachedRemoteUpdateData::fetch(RemoteUpdateDataCache& cache,
                                                                    std::string_view update_directory_url,
                                                                    const IUrlScraperFactory& scraper_factory,
                                                                    IPrinter& normal_printer, IPrinter& error_printer,
                                                                    const std::stop_token& stop_token) {
    const std::string directory_url(update_directory_url);
    {
        // The scraper is reached through the pool, so the pool has to live through both fetches;
        // the enclosing block ends it before the result is built.
        const auto pool = scraper_factory.new_stoppable_pool(
            [&](const std::string& line) { normal_printer.writeln(line); }, stop_token);
        IUrlScraper& scraper = pool->scraper();
        if (!cache.update_directory) {
            normal_printer.writeln("Fetching update directory");
            cache.update_directory = fetch_document<UpdateDirectorySchema>(scraper, directory_url, "update directory",
                                                                           normal_printer, error_printer);
        } else {
            normal_printer.writeln("Reusing cached update directory");
        }
        // With neither a manifest nor a directory no branch runs: the directory's failure is
        // already printed, and there is no address to ask for.
        if (cache.version_manifest) {
            normal_printer.writeln("Reusing cached version manifest");
        } else if (cache.update_directory) {
            // The manifest's address may be relative: "manifest.json" is resolved against the
            // address of the directory document itself.
            const std::string manifest_url =
                resolve_uri_reference(directory_url, cache.update_directory->version_manifest_url());
            normal_printer.writeln("Fetching version manifest");
            // The refusal check gets the resolved address, the one that would be requested, not
            // the raw text from the document.
            cache.version_manifest = fetch_document<VersionManifestSchema>(
                scraper, manifest_url, "version manifest", normal_printer, error_printer,
                try_refuse_address_in_document(directory_url, manifest_url));
        }
    }
    // One document alone gives no result but stays cached. The result shares ownership of both, so
    // it remains valid even if a caller's own cache is destroyed first.
    if (!cache.update_directory || !cache.version_manifest) return std::nullopt;
    return CachedRemoteUpdateData(cache.update_directory, cache.version_manifest);
}

}  // namespace torvix
