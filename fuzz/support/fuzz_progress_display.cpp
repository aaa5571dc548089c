#include "support/fuzz_progress_display.hpp"

namespace torvix::fuzz {

std::vector<std::string> FuzzProgressDisplay::error_lines() const {
    const std::string text = error_.text();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace torvix::fuzz
