// The variables file loaded from the input as "user-variables.json", then a query that refers
// to every variable loaded expanded token by token and read as a whole query, then the store
// saved. Every token and fault must lie in the input it came from.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/output/print/capturing_printer.hpp"
#include "common/parser/expanding_token_stream.hpp"
#include "common/parser/token_stream_error.hpp"
#include "common/util/utf8.hpp"
#include "common/variables/file_user_variables.hpp"
#include "support/fuzz_check.hpp"
#include "support/fuzz_scratch_directory.hpp"
#include "tools/cli/query_check.hpp"

namespace torvix::fuzz {
namespace {

// Enough references to combine each variable with a few others, few enough to stay fast.
constexpr std::size_t MAX_REFERENCES = 8;

std::string query_of_references(const IUserVariables& variables) {
    std::string query;
    std::size_t count = 0;
    for (const std::string& name : variables.get_list_of_names()) {
        if (count++ == MAX_REFERENCES) break;
        if (!query.empty()) query += " and ";
        query += "$" + name;
    }
    return query;
}

bool lies_within(const StartEnd& span, std::size_t length) {
    return span.start >= 0 && span.start <= span.end && static_cast<std::size_t>(span.end) <= length;
}

void expand(const std::string& query, const IUserVariables& variables) {
    ExpandingTokenStream stream(query, variables);
    const std::size_t input_length = code_point_count(query);
    try {
        while (const auto token = stream.next()) {
            require(lies_within(token->topmost_token.outer_indices, input_length), "a token comes from the input");
        }
    } catch (const TokenStreamError& error) {
        if (const ExpandedToken* fault = error.expanded_fault_token()) {
            require(lies_within(fault->topmost_token.inner_indices, input_length), "a fault lies in the input");
        }
    }
}

}  // namespace
}  // namespace torvix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const FuzzScratchDirectory directory;
    const auto path = directory.write("user-variables.json", input);

    CapturingPrinter normal;
    CapturingPrinter warning;
    CapturingPrinter error;
    FileUserVariables variables(path);
    variables.load(normal, warning, error);

    const std::string query = query_of_references(variables);
    expand(query, variables);
    static_cast<void>(cli::check_query(query, variables));

    variables.set("fuzzSaved", "title contains x");
    variables.save(normal, warning, error);
    return 0;
}
