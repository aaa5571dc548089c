#pragma once

#include <string>
#include <variant>
#include <vector>

#include "tools/mkcatalogue/catalogue_generator.hpp"

namespace torvix::mkcatalogue {

inline constexpr const char* MKCATALOGUE_USAGE =
    "Usage: torvix-mkcatalogue --out DIR [--preset small|large] [--seed N] [--teases N] [--authors N]\n"
    "                          [--mean-page-words N] [--max-pages N] [--threads N] [--xz-preset 0-9]\n"
    "                          [--dump-text DIR]\n"
    "Writes torvix-teases.dat, torvix-thumbs.dat and torvix-manifest.ver into DIR; the same seed\n"
    "gives the same files. A preset is applied first; the other options change it.\n";

struct ShowUsage {};

// The options, a request for the usage text, or the error message of a bad command line.
using MkcatalogueCommand = std::variant<CatalogueOptions, ShowUsage, std::string>;

[[nodiscard]] MkcatalogueCommand parse_mkcatalogue_command_line(const std::vector<std::string>& arguments);

}  // namespace torvix::mkcatalogue
