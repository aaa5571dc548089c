// torvix-mkcatalogue: writes a sample catalogue (tease file, thumbnail file, local manifest).
#include <exception>
#include <iostream>

#include "client/database/tease_property.hpp"
#include "common/output/print/file_printer.hpp"
#include "common/system/console.hpp"
#include "common/util/number_text.hpp"
#include "tools/mkcatalogue/catalogue_generator.hpp"
#include "tools/mkcatalogue/mkcatalogue_command_line.hpp"

// Help goes to standard output with status 0. A bad command line puts its message and the usage
// text on standard error and ends with 1, as does a failed generation.
int main(int argc, char** argv) {
    using namespace torvix;
    using namespace torvix::mkcatalogue;
    prepare_standard_streams();
    const std::vector<std::string> arguments = command_line_arguments(argc, argv);
    const MkcatalogueCommand command = parse_mkcatalogue_command_line(arguments);
    if (std::holds_alternative<ShowUsage>(command)) {
        std::cout << MKCATALOGUE_USAGE;
        return 0;
    }
    if (const auto* error = std::get_if<std::string>(&command)) {
        std::cerr << *error << "\n" << MKCATALOGUE_USAGE;
        return 1;
    }
    const auto& options = std::get<CatalogueOptions>(command);
    // Progress is sent to standard error, which leaves standard output to the closing summary, so
    // that can be redirected on its own.
    FilePrinter progress(std::cerr);
    try {
        // The summary is printed after generation has returned, so an exception on the way leads
        // to the error message without any totals. Files written before the failure are not
        // removed here.
        const CatalogueSummary summary = generate_catalogue(options, progress);
        std::cout << with_thousands_commas(summary.teases) << " teases by " << with_thousands_commas(summary.authors)
                  << " authors, " << with_thousands_commas(summary.pages) << " pages, "
                  << unit_size(summary.page_text_bytes).text() << " of page text, "
                  << with_thousands_commas(summary.thumbnails) << " thumbnails; dates "
                  << iso_date_text(summary.oldest) << " to " << iso_date_text(summary.newest) << "\n"
                  << "Written to " << options.out_dir.string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "Error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
