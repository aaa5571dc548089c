// The input as the installed release's manifest file, loaded as start-up loads it, shown as
// the version line, then used to plan an update against fixed online documents.

#include <cstdint>
#include <string>
#include <string_view>

#include "client/startup/dataset.hpp"
#include "client/updater/manifest/local_manifest_schema.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_scratch_directory.hpp"
#include "support/fuzz_update_fixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    const FuzzScratchDirectory directory;
    const auto path =
        directory.write(LOCAL_MANIFEST_FILENAME, std::string_view(reinterpret_cast<const char*>(data), size));

    CapturingPrinter normal;
    CapturingPrinter warning;
    CapturingPrinter error;
    const auto manifest = try_load_local_manifest(path, warning, error);
    require((manifest != nullptr) == error.text().empty(), "a manifest is loaded exactly when no error is reported");
    static_cast<void>(get_version_text(manifest.get()));
    if (!manifest) return 0;

    const auto remote = fetch_update_documents(std::string(fixed_update_directory_text()),
                                               std::string(fixed_version_manifest_text()), normal, error);
    require(remote.has_value(), "the fixed online documents load");
    plan_update(*manifest, *remote);
    return 0;
}
