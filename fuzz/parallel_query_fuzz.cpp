// The input as query text, run on two threads with a shared lower-cased text cache and on one
// thread without: both runs must give the same matches, also when a match limit cuts them short.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/query/lower_cased_text_cache.hpp"
#include "client/query/postfix_query_executor.hpp"
#include "common/util/torvix_error.hpp"
#include "support/fuzz_catalogue.hpp"
#include "support/fuzz_check.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::fuzz {
namespace {

// Enough teases for both workers to take blocks of their own.
std::vector<Tease> make_larger_catalogue() {
    std::vector<Tease> teases;
    for (int copy = 0; copy < 8; ++copy) {
        for (Tease& tease : make_catalogue()) teases.push_back(std::move(tease));
    }
    return teases;
}

struct RunOutcome {
    std::optional<std::string> written;
    std::int64_t queried_tease_count = 0;
};

RunOutcome run(const PostfixQueryExecutor& executor, const std::vector<Tease>& teases, const QueryChain& chain,
               std::int64_t limit) {
    RunOutcome outcome;
    try {
        const PostfixQueryResult result = executor.execute(teases, chain, limit);
        for (const TeaseMatch& match : result.list_of_tease_matches) check_page_matches(match);
        outcome.written = write_matches_in_every_format(result.list_of_tease_matches);
        outcome.queried_tease_count = result.queried_tease_count;
    } catch (const TorvixError&) {
        // Compared as a failure: both runs must fail alike.
    }
    return outcome;
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    static const std::vector<Tease> catalogue = make_larger_catalogue();
    static const auto cache = std::make_shared<const LowerCasedTextCache>(catalogue);
    static const FileUserVariables variables = make_variables();
    const std::string query(reinterpret_cast<const char*>(data), size);

    const cli::QueryCheck check = cli::check_query(query, variables);
    if (!check.postfix_query) return 0;
    const PostfixQueryExecutor parallel(cache, 2);
    const PostfixQueryExecutor sequential(nullptr, 1);
    for (const std::int64_t limit : {std::int64_t{100000}, std::int64_t{3}}) {
        const RunOutcome expected = run(sequential, catalogue, check.postfix_query->query_chain, limit);
        const RunOutcome got = run(parallel, catalogue, check.postfix_query->query_chain, limit);
        require(expected.written == got.written, "two threads find what one thread finds");
        require(expected.queried_tease_count == got.queried_tease_count, "two threads stop where one thread stops");
    }
    return 0;
}
