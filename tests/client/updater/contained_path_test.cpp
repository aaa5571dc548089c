#include "client/updater/contained_path.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/updater/updater_test_support.hpp"

namespace torvix {
namespace {

using updater_test::ScratchDirectory;

// Installations are planned with the working directory as an empty root, where new folders
// do not exist yet, and performed with an absolute root.
TEST(TryJoinInside, AcceptsNamesInsideTheRootWhetherItIsEmptyOrAbsolute) {
    const ScratchDirectory scratch;
    scratch.write("app/lib/tool", "tool");
    scratch.write("outside/secret", "secret");
    std::filesystem::create_directory_symlink(scratch / "outside", scratch / "app/link-out");
    std::filesystem::create_directory_symlink(scratch / "app/lib", scratch / "app/link-in");
    struct Case {
        std::string filename;
        bool inside;
    };
    const std::vector<Case> cases{
        {"torvix", true},
        {"lib/tool", true},
        {"new-folder/deeper/file.txt", true},
        {"link-in/tool", true},
        {"link-in/new/file", true},
        {"link-out/secret", false},
        {"link-out/new/file", false},
        {"../outside/secret", false},
        {"lib/../../outside/secret", false},
        {"/etc/passwd", false},
        {"", false},
    };
    const updater_test::WorkingDirectoryChange change(scratch / "app");
    for (const std::filesystem::path& root : {std::filesystem::path(), scratch / "app"}) {
        for (const auto& [filename, inside] : cases) {
            const auto joined = try_join_inside(root, filename);
            EXPECT_EQ(joined.has_value(), inside) << "root '" << root.string() << "', " << filename;
            if (joined && inside) {
                EXPECT_EQ(*joined, root.empty() ? std::filesystem::path(filename) : root / filename);
            }
        }
    }
}

// Names that Windows would read as a device, a stream or another file: a release written for
// every platform must not hold them, and the Windows build refuses them as outside.
TEST(WindowsNameFault, RefusesDevicesStreamsAndNamesWindowsWouldChange) {
    struct Case {
        std::string component;
        bool faulty;
    };
    const std::vector<Case> cases{
        {"torvix.exe", false},
        {"Qt6Core.dll", false},
        {"consoles", false},
        {"CONFIG", false},
        {"com10", false},
        {"sm\xC3\xB6rg\xC3\xA5sbord", false},
        {".hidden", false},
        {"..", false},
        {"CON", true},
        {"con", true},
        {"nul.txt", true},
        {"NUL .json", true},
        {"aux", true},
        {"PRN.tar.gz", true},
        {"COM1", true},
        {"lpt9.log", true},
        {"COM\xC2\xB9", true},
        {"CONOUT$", true},
        {"trailing.", true},
        {"trailing ", true},
        {"file.txt:stream", true},
        {"a<b", true},
        {"what?", true},
        {"star*", true},
        {"pipe|", true},
        {"quote\"", true},
        {"tab\tname", true},
    };
    for (const Case& c : cases) EXPECT_EQ(has_windows_name_fault(c.component), c.faulty) << c.component;
}

}  // namespace
}  // namespace torvix
