#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "client/updater/cached_remote_update_data.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix::fuzz {

// A small, consistent set of update documents: an installed 1.0.0 of the "main" variant, a
// version manifest with two more releases of it and one of a "beta" variant, and the update
// directory that registers every file of them. A target replaces one of them by its input.
inline constexpr std::string_view UPDATE_DIRECTORY_URL = "https://updates.example.org/torvix/directory.json";
[[nodiscard]] std::string_view fixed_local_manifest_text();
[[nodiscard]] std::string_view fixed_version_manifest_text();
[[nodiscard]] std::string_view fixed_update_directory_text();

// Fetches both online documents from memory through the program's own fetch and load steps:
// the directory from its address, and any other address gives the version manifest.
[[nodiscard]] std::optional<CachedRemoteUpdateData> fetch_update_documents(std::string directory_text,
                                                                           std::string version_manifest_text,
                                                                           IPrinter& normal_printer,
                                                                           IPrinter& error_printer);

// Loads the fixed local manifest; its loading must succeed.
[[nodiscard]] std::unique_ptr<LocalManifestSchema> fixed_local_manifest();

// Reads everything the documents hold, plans an update from them against an installation that
// exists only in answers made up here (nothing on disk is looked at), and weighs the plan.
void plan_update(const ILocalManifest& local_manifest, const CachedRemoteUpdateData& remote);

}  // namespace torvix::fuzz
