// A program that the Windows seam tests start: it writes the arguments it was given, one per
// line in UTF-8, to "{last argument}.args", or with "--sleep-ms N" first it only waits.
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "common/system/console.hpp"
#include "common/util/utf8_path.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = torvix::command_line_arguments(argc, argv);
    if (arguments.size() == 2 && arguments[0] == "--sleep-ms") {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(arguments[1])));
        return 0;
    }
    if (arguments.empty()) return 2;
    std::ofstream out(torvix::path_from_utf8(arguments.back() + ".args"), std::ios::binary);
    for (const std::string& argument : arguments) out << argument << '\n';
    return out ? 0 : 1;
}
