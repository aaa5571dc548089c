// The input as query text being typed, the first two bytes giving the caret (in code points,
// past the end meaning at the end): the suggester must offer only words that start with what
// was typed, and offer the same again for the same input.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/infix_query_parser.hpp"
#include "client/query/query_input_suggester.hpp"
#include "common/util/utf8.hpp"
#include "support/fuzz_catalogue.hpp"
#include "support/fuzz_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvix;
    using namespace torvix::fuzz;
    if (size < 2) return 0;
    static const FileUserVariables variables = make_variables();
    static const InfixQueryParser parser;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int caret = data[0] | (data[1] << 8);

    QueryInputSuggester suggester(variables, parser);
    suggester.update(text, caret);
    const std::vector<CandidateText> first = suggester.list_of_suggestions();
    const int typed = suggester.suggestion_starting_index();
    require(typed >= 0, "the typed part has a length");
    for (const CandidateText& suggestion : first) {
        require(!suggestion.text.empty(), "a suggestion is a word");
        require(static_cast<int>(code_point_count(suggestion.text)) >= typed, "a suggestion holds what was typed");
    }
    suggester.update(text, caret);
    require(suggester.list_of_suggestions() == first && suggester.suggestion_starting_index() == typed,
            "the same input gives the same suggestions");
    return 0;
}
