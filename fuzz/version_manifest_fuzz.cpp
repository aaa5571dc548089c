// The input as the online version manifest, fetched and loaded by the program's own steps
// after a fixed update directory, then read whole and used to plan an update.

#include <cstdint>
#include <string>

#include "support/fuzz_update_fixture.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix::fuzz;
    torvix::CapturingPrinter normal;
    torvix::CapturingPrinter error;
    const auto remote = fetch_update_documents(std::string(fixed_update_directory_text()),
                                               std::string(reinterpret_cast<const char*>(data), size), normal, error);
    if (remote) plan_update(*fixed_local_manifest(), *remote);
    return 0;
}
