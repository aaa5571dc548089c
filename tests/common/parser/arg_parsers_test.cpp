/*
 * Runs each argument parser on hand-made tokens and checks the parsed value, the argument type it
 * reports and the wording of its refusals. token_of builds the input, and parse_failure turns an
 * expected ArgumentError into a value whose message and candidates a test can compare. No token
 * stream takes part, so the parsers are seen on their own.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "client/database/tease_enums.hpp"
#include "common/parser/dict_value.hpp"
#include "common/parser/enum_from_value.hpp"
#include "common/parser/number_arg_parsers.hpp"
#include "common/parser/partial_date_arg_parser.hpp"
#include "common/parser/regex_arg_parser.hpp"
#include "common/parser/text_arg_parser.hpp"
#include "common/parser/token_arg_parser.hpp"

namespace torvix {
namespace {

ExpandedToken token_of(const std::string& text) {
    ExpandedToken token;
    // Assigns only the Token part of the expanded token. Both spans are equal because nothing is
    // quoted: "reg" gets {4, 7} twice. The size counts bytes, so spans fit only ASCII text.
    static_cast<Token&>(token) = Token{text, 3, {4, 4 + static_cast<int>(text.size())}, {4, 4 + static_cast<int>(text.size())}, false};
    // The token is its own topmost token, as for text typed directly rather than brought in by a
    // variable.
    token.topmost_token = token;
    return token;
}

// Calls parse and returns the error it raises, checking that the token is the fault token.
template <typename Result>
ArgumentError parse_failure(const IArgParser<Result>& parser, const std::string& text) {
    const ExpandedToken token = token_of(text);
    try {
        (void)parser.parse(token);
    } catch (const ArgumentError& error) {
        EXPECT_EQ(error.fault_token(), token);
        return error;
    }
    // Reached only when parse returns. ADD_FAILURE does not leave the function, which FAIL would
    // do with a bare return that a function with a result can't have. The empty error below then
    // lets the caller's checks run on.
    ADD_FAILURE() << "'" << text << "' was accepted";
    return ArgumentError("", std::nullopt);
}

TEST(NumberArgParsers, UnsignedIntegerAcceptsAndRefuses) {
    EXPECT_EQ(UINT.arg_type(), ArgType::ARG_INT);
    // Underscores between digits and blanks around the number are allowed, and "-0" passes because
    // its value is not negative.
    for (const auto& [text, value] : std::vector<std::pair<std::string, std::int64_t>>{{"0", 0}, {"12", 12}, {"1_000", 1000}, {" 5 ", 5}, {"-0", 0}}) {
        EXPECT_EQ(UINT.parse(token_of(text)), value) << text;
    }
    // "1e3" and "inf" are refused here although the float parser below takes both.
    for (const std::string text : {"-1", "1.5", "abc", "", "1e3", "inf"}) {
        const auto error = parse_failure(UINT, text);
        EXPECT_EQ(error.message(), "Invalid value, expecting unsigned integer value") << text;
        EXPECT_TRUE(error.list_of_candidate_text().empty());
    }
}

TEST(NumberArgParsers, UnsignedFloatAcceptsAndRefuses) {
    EXPECT_EQ(UFLOAT.arg_type(), ArgType::ARG_FLOAT);
    // Comparing doubles for equality works here because 2.5, 1000, 4 and 0.5 have exact binary
    // forms.
    for (const auto& [text, value] : std::vector<std::pair<std::string, double>>{{"2.5", 2.5}, {"1e3", 1000.0}, {"4", 4.0}, {".5", 0.5}, {"inf", INFINITY}}) {
        EXPECT_EQ(UFLOAT.parse(token_of(text)), value) << text;
    }
    // NaN is unequal even to itself, so it can't go in the table above.
    EXPECT_TRUE(std::isnan(UFLOAT.parse(token_of("NaN"))));
    for (const std::string text : {"-2.5", "-inf", "x", ".", "2,5"}) {
        EXPECT_EQ(parse_failure(UFLOAT, text).message(), "Invalid value, expecting unsigned integer or decimal value") << text;
    }
}

TEST(EnumFromValueParser, AcceptsExactValueTextOnly) {
    const EnumFromValue<TeaseType> parser("TeaseType");
    EXPECT_EQ(parser.arg_type(), ArgType::ARG_ENUM);
    EXPECT_EQ(parser.get_expecting_type_description(), "TeaseType");
    // The candidates are the value texts in member order, and only these are accepted: "reg"
    // yields REGULAR, while the member name, another case or a shortened form is refused.
    const std::vector<CandidateText> candidates{{"reg", " "}, {"aud", " "}, {"nyx", " "}, {"eos", " "}};
    EXPECT_EQ(parser.get_list_of_candidate_text(), candidates);
    EXPECT_EQ(parser.parse(token_of("reg")), TeaseType::REGULAR);
    EXPECT_EQ(parser.parse(token_of("eos")), TeaseType::EOS);
    for (const std::string text : {"REG", "REGULAR", "re", ""}) {
        const auto error = parse_failure(parser, text);
        EXPECT_EQ(error.message(), "Unknown keyword or value");
        EXPECT_EQ(error.list_of_candidate_text(), candidates);
    }
}

enum class Shade { LIGHT, DARK };

}  // namespace

// A specialisation can't stand inside the unnamed namespace, so that is closed first and reopened
// afterwards. It must also come before the first use of the parser with Shade.
template <>
struct EnumDescription<Shade> {
    static constexpr std::string_view NAME = "Shade";
    // The last text of a member is the one parsed: "2" gives DARK, while the name "DARK" is
    // refused.
    static constexpr std::array<EnumMember<Shade>, 2> MEMBERS{{{Shade::LIGHT, "LIGHT", "1"}, {Shade::DARK, "DARK", "2"}}};
};

namespace {

TEST(EnumFromValueParser, NamedByItsDescriptionWhenItHasOne) {
    // Without an argument the parser takes its description from NAME, whereas the TeaseType parser
    // above is told its name.
    const EnumFromValue<Shade> parser;
    EXPECT_EQ(parser.get_expecting_type_description(), "Shade");
    EXPECT_EQ(parser.parse(token_of("2")), Shade::DARK);
    EXPECT_EQ(parse_failure(parser, "DARK").message(), "Unknown keyword or value");
    EXPECT_EQ(parser.get_list_of_candidate_text(), (std::vector<CandidateText>{{"1", " "}, {"2", " "}}));
}

TEST(DictValueParser, AcceptsWordsOfTheMapInOrder) {
    // The order given here is kept for the candidates; sorting would put "nominee" first. The
    // description also ends up in the error message.
    const DictValue<int> parser({{"winner", 2}, {"nominee", 1}, {"none", 0}}, "TOTM type");
    EXPECT_EQ(parser.arg_type(), ArgType::ARG_ENUM);
    EXPECT_EQ(parser.get_expecting_type_description(), "TOTM type");
    const std::vector<CandidateText> candidates{{"winner", " "}, {"nominee", " "}, {"none", " "}};
    EXPECT_EQ(parser.get_list_of_candidate_text(), candidates);
    EXPECT_EQ(parser.parse(token_of("nominee")), 1);
    // Matching is case-sensitive, so the capital W is enough to refuse the word.
    const auto error = parse_failure(parser, "Winner");
    EXPECT_EQ(error.message(), "Invalid TOTM type");
    EXPECT_EQ(error.list_of_candidate_text(), candidates);
}

TEST(RegexParser, CompilesWithQueryFlagsOrExplainsTheFault) {
    const Regex parser;
    EXPECT_EQ(parser.arg_type(), ArgType::ARG_REGEX);
    EXPECT_EQ(parser.get_expecting_type_description(), "regular expression");
    const auto regex = parser.parse(token_of("^b.C$"));
    // One search needs all the default flags: ^ must match after the first newline, b and C must
    // ignore case, and the dot must match the second newline.
    EXPECT_TRUE(regex->search("a\nB\nc"));
    // Position 3 is the end of the three-character pattern, where the parenthesis is still open.
    EXPECT_EQ(parse_failure(parser, "a(b").message(), "Invalid regular expression, missing closing parenthesis at position 3");

    // Flags passed in replace the defaults instead of adding to them, so case counts again.
    const Regex case_sensitive(PCRE2_UTF);
    EXPECT_FALSE(case_sensitive.parse(token_of("B"))->search("b"));
}

TEST(PartialDateParser, ExplainsRefusals) {
    EXPECT_EQ(PARTIAL_DATE.arg_type(), ArgType::ARG_DATE);
    // A month of one digit is accepted and equals the padded form.
    EXPECT_EQ(PARTIAL_DATE.parse(token_of("2021-2")), PartialDate::parse("2021-02"));
    EXPECT_EQ(parse_failure(PARTIAL_DATE, "21-02-03").message(),
              "Invalid date or partial date, expected format 'yyyy' or 'yyyy-mm' or 'yyyy-mm-dd'");
    // The format is right here, but February 2021 has 28 days, so the message names the day and
    // not the format.
    EXPECT_EQ(parse_failure(PARTIAL_DATE, "2021-02-30").message(), "Invalid date or partial date, day is out of range for month");
}

TEST(TokenAndTextParsers, AcceptAnyToken) {
    const ExpandedToken token = token_of("anything at all");
    EXPECT_EQ(TOKEN.parse(token), token);
    EXPECT_EQ(TOKEN.arg_type(), ArgType::ARG_UNKNOWN);
    EXPECT_EQ(TOKEN.get_expecting_type_description(), "token");
    const Text text("plain text");
    // Text yields just the string, whereas TOKEN returns the whole token with its positions.
    EXPECT_EQ(text.parse(token), "anything at all");
    EXPECT_EQ(text.arg_type(), ArgType::ARG_TEXT);
    EXPECT_EQ(text.get_expecting_type_description(), "plain text");
}

}  // namespace
}  // namespace torvix
