#pragma once

#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>

#include "client/updater/manifest/update_directory_schema.hpp"
#include "client/updater/manifest/version_manifest_schema.hpp"
#include "common/internet/url_scraper.hpp"
#include "common/output/print/printer.hpp"

namespace torvix {

// The two online documents once fetched. Nothing ever empties a slot: a document that has
// been fetched is reused for the rest of the process, even if it has changed online since.
struct RemoteUpdateDataCache {
    std::shared_ptr<const IUpdateDirectory> update_directory;
    std::shared_ptr<const IVersionManifest> version_manifest;

    // The cache of this process, empty when it starts.
    static RemoteUpdateDataCache& process_wide();
};

// The update directory and the version manifest, both loaded.
class CachedRemoteUpdateData {
public:
    CachedRemoteUpdateData(std::shared_ptr<const IUpdateDirectory> update_directory,
                           std::shared_ptr<const IVersionManifest> version_manifest)
        : update_directory_(std::move(update_directory)), version_manifest_(std::move(version_manifest)) {}

    [[nodiscard]] const IUpdateDirectory& update_directory() const { return *update_directory_; }
    [[nodiscard]] const IVersionManifest& version_manifest() const { return *version_manifest_; }

    // Fetches whatever the process-wide cache does not hold yet. Never raises: failures are
    // printed to `error_printer`, and the result is nothing unless both documents are held. A
    // stop requested through `stop_token` ends the fetch in progress soon after, as a failure.
    static std::optional<CachedRemoteUpdateData> fetch(std::string_view update_directory_url,
                                                       const IUrlScraperFactory& scraper_factory,
                                                       IPrinter& normal_printer, IPrinter& error_printer,
                                                       const std::stop_token& stop_token = {});
    // The same with a cache of the caller's own.
    static std::optional<CachedRemoteUpdateData> fetch(RemoteUpdateDataCache& cache,
                                                       std::string_view update_directory_url,
                                                       const IUrlScraperFactory& scraper_factory,
                                                       IPrinter& normal_printer, IPrinter& error_printer,
                                                       const std::stop_token& stop_token = {});

private:
    std::shared_ptr<const IUpdateDirectory> update_directory_;
    std::shared_ptr<const IVersionManifest> version_manifest_;
};

}  // namespace torvix
