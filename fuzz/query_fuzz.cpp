// The input as query text, read as the command-line tool reads it (variables expanded, parsed
// to a postfix chain) and run on a small catalogue in memory; the matches are then sorted and
// written by every formatter. Every page match must lie inside its page.

#include <cstdint>
#include <string>
#include <vector>

#include "client/query/postfix_query_executor.hpp"
#include "client/util/tease_match_sorter.hpp"
#include "common/util/torvix_error.hpp"
#include "support/fuzz_catalogue.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::fuzz {
namespace {

// Spans count matches, so a limit well above what the catalogue holds never cuts a run short.
constexpr std::int64_t MAX_MATCH_COUNT = 100000;

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    static const std::vector<Tease> catalogue = make_catalogue();
    static const FileUserVariables variables = make_variables();
    const std::string query(reinterpret_cast<const char*>(data), size);

    const cli::QueryCheck check = cli::check_query(query, variables);
    if (!check.postfix_query) return 0;
    PostfixQueryResult result;
    try {
        result = PostfixQueryExecutor(nullptr, 1).execute(catalogue, check.postfix_query->query_chain, MAX_MATCH_COUNT);
    } catch (const TorvixError&) {
        // The query's own failure, reported to the user as such.
        return 0;
    }
    for (const TeaseMatch& match : result.list_of_tease_matches) check_page_matches(match);
    const TeaseMatchSorter sorter(default_sort_keys());
    write_matches_in_every_format(sorter.sort(result.list_of_tease_matches, {}));
    return 0;
}
