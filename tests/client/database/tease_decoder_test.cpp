/*
 * Pins down how catalogue JSON becomes teases and authors, and the exact wording of the error each
 * bad value raises. A JSON literal is parsed, its root node goes to load_tease or load_author, and
 * the test compares either the resulting fields or the thrown message. decode and decode_error
 * carry most of the tease cases, with a fixed tease id and the author map from make_authors. The
 * last test goes one level lower and drives MetadataGetter directly, with an error type of its
 * own.
 */
#include "client/database/tease_decoder.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "client/database/catalogue_json_fixture.hpp"
#include "client/database/metadata_getter.hpp"

namespace torvix {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;
using testing::CatalogueParsedJson;

// Id 0, with an empty name, is the author a tease gets when "aid" is absent or null, and 5 is the
// one named explicitly. Any other id is unknown to the map: 12, for instance, must fail with
// "Unknown authorId @12".
AuthorMap make_authors() {
    AuthorMap authors;
    authors.emplace(0, std::make_shared<const Author>(0, "", false));
    authors.emplace(5, std::make_shared<const Author>(5, "Five", false));
    return authors;
}

// Both the parsed JSON and the temporary author map are gone once this returns. A tease therefore
// has to hold its own texts and keep its author alive, or the checks made by the callers would
// read freed memory.
Tease decode(std::string_view json) {
    const CatalogueParsedJson parsed(json);
    return load_tease(3, parsed.node(), make_authors());
}

// Only TeaseLoadError is turned into text, so an exception of another type escapes and fails the
// test. A load that succeeds yields "(no error)", which equals none of the expected messages and
// so shows up as an ordinary mismatch.
std::string decode_error(std::string_view json) {
    try {
        (void)decode(json);
    } catch (const TeaseLoadError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(LoadTeaseTest, MinimalObjectTakesEveryDefault) {
    // "typ" and "dat" are the two keys without a default; the rejection cases below show that
    // leaving out either one is an error. The id is not read from the JSON but is the 3 that
    // decode passes in.
    const Tease tease = decode(R"({"typ": 0, "dat": "2010-05-06"})");
    EXPECT_EQ(tease.tease_id(), 3);
    EXPECT_EQ(tease.author().author_id(), 0);
    EXPECT_EQ(tease.tease_type(), TeaseType::REGULAR);
    EXPECT_EQ(tease.title(), "");
    EXPECT_EQ(tease.summary(), "");
    EXPECT_EQ(tease.thumbnail(), "");
    EXPECT_TRUE(tease.list_of_tags().empty());
    EXPECT_EQ(tease.date(), year_month_day(year{2010}, month{5}, day{6}));
    EXPECT_EQ(tease.rating(), 0.0);
    EXPECT_EQ(tease.totm_status(), TotmStatus::NONE);
    EXPECT_TRUE(tease.list_of_pages().empty());
    EXPECT_EQ(tease.count_of_images() + tease.count_of_unique_images() + tease.count_of_audio() +
                  tease.count_of_unique_audio() + tease.word_count(),
              0);
    EXPECT_FALSE(tease.is_deleted());
}

TEST(LoadTeaseTest, FullObjectDecodesEveryField) {
    const Tease tease = decode(R"({"aid": 5, "typ": 2, "ttl": "T\u00e9\n", "sum": "S", "thm": "https://x/1.jpg",
        "tgs": "b:totm-nominee", "dat": "2020-02-29", "rvl": 4.25,
        "pgs": [{"ref": "start", "txt": "one \ud83d\ude00"}, {"ref": "2", "txt": ""}],
        "imr": 1, "imu": 2, "aur": 3, "auu": 4, "wds": 5, "del": false, "extra": [1, {"x": null}]})");
    EXPECT_EQ(tease.author().name(), "Five");
    EXPECT_EQ(tease.tease_type(), TeaseType::EOS);
    EXPECT_EQ(tease.title(), "T\xC3\xA9\n");
    EXPECT_EQ(tease.summary(), "S");
    EXPECT_EQ(tease.thumbnail(), "https://x/1.jpg");
    EXPECT_EQ(tease.list_of_tags(), (std::vector<std::string>{"b", "totm-nominee"}));
    // The status has no key of its own: it follows from the "totm-nominee" tag in "tgs".
    EXPECT_EQ(tease.totm_status(), TotmStatus::NOMINEE);
    EXPECT_EQ(tease.rating(), 4.25);
    ASSERT_EQ(tease.list_of_pages().size(), 2u);
    EXPECT_EQ(tease.list_of_pages()[0].page_ref(), "start");
    EXPECT_EQ(tease.list_of_pages()[0].text(), "one \xF0\x9F\x98\x80");
    EXPECT_EQ(tease.list_of_pages()[1].text(), "");
    EXPECT_EQ(tease.count_of_images(), 1);
    EXPECT_EQ(tease.count_of_unique_images(), 2);
    EXPECT_EQ(tease.count_of_audio(), 3);
    EXPECT_EQ(tease.count_of_unique_audio(), 4);
    EXPECT_EQ(tease.word_count(), 5);
}

TEST(LoadTeaseTest, EscapedPageTextsAreDecodedIntoOneBlock) {
    // Escapes shrink when decoded (a lone surrogate's six bytes become three), never grow.
    const Tease tease = decode(R"({"aid": 5, "typ": 0, "dat": "2020-01-01", "pgs": [
        {"ref": "r\u00e9f", "txt": "a\nb\t\"q\" \ud800 \\"},
        {"ref": "", "txt": "\ud83d\ude00"},
        {"ref": "plain", "txt": "plain"}]})");
    ASSERT_EQ(tease.list_of_pages().size(), 3u);
    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, the "f" would become part of \xA9.
    EXPECT_EQ(tease.list_of_pages()[0].page_ref(), "r\xC3\xA9" "f");
    EXPECT_EQ(tease.list_of_pages()[0].text(), "a\nb\t\"q\" \xEF\xBF\xBD \\");
    EXPECT_EQ(tease.list_of_pages()[1].text(), "\xF0\x9F\x98\x80");
    // The block holds each page's ref followed by its text, page after page, with no separators.
    // The second page has an empty ref and adds only its emoji; the third adds "plain" twice.
    EXPECT_EQ(tease.list_of_pages().text_block(),
              "r\xC3\xA9" "fa\nb\t\"q\" \xEF\xBF\xBD \\\xF0\x9F\x98\x80plainplain");
}

TEST(LoadTeaseTest, TeasesOfOneAuthorShareTheRecord) {
    const AuthorMap authors = make_authors();
    const CatalogueParsedJson parsed(R"({"aid": 5, "typ": 0, "dat": "2010-05-06"})");
    const Tease first = load_tease(1, parsed.node(), authors);
    const Tease second = load_tease(2, parsed.node(), authors);
    // Addresses are compared, not contents: both teases must point at the very Author object held
    // by the map, so loading many teases of one author makes no copies of it.
    EXPECT_EQ(&first.author(), &second.author());
    EXPECT_EQ(&first.author(), authors.at(5).get());
}

TEST(LoadTeaseTest, AcceptedValues) {
    struct Case {
        std::string json;
        std::function<void(const Tease&)> check;
    };
    // These are the lenient edges of the format. A rating may be written as an integer, and both
    // ends of 0 to 5 are allowed. "del" takes a real boolean or the words true and false in any
    // letter case. Empty pieces between colons are dropped, so "::a::b:" gives a and b. When both
    // totm tags are present the winner outranks the nominee. A repeated key takes its last value,
    // so "typ" 0 followed by 2 gives EOS. In ISO week form, 2020-W01-1 is the Monday of week one,
    // which falls on 30 December 2019.
    const std::vector<Case> cases{
        {R"({"typ": 3, "dat": "2010-01-01"})", [](const Tease& t) { EXPECT_EQ(t.tease_type(), TeaseType::AUDIO); }},
        {R"({"typ": 1, "dat": "2010-01-01"})", [](const Tease& t) { EXPECT_EQ(t.tease_type(), TeaseType::NYX); }},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": 5})", [](const Tease& t) { EXPECT_EQ(t.rating(), 5.0); }},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": 0.0})", [](const Tease& t) { EXPECT_EQ(t.rating(), 0.0); }},
        {R"({"typ": 0, "dat": "2010-01-01", "del": "TRUE"})", [](const Tease& t) { EXPECT_TRUE(t.is_deleted()); }},
        {R"({"typ": 0, "dat": "2010-01-01", "del": "fAlSe"})", [](const Tease& t) { EXPECT_FALSE(t.is_deleted()); }},
        {R"({"typ": 0, "dat": "2010-01-01", "del": true})", [](const Tease& t) { EXPECT_TRUE(t.is_deleted()); }},
        {R"({"typ": 0, "dat": "2010-01-01", "tgs": "::a::b:"})",
         [](const Tease& t) { EXPECT_EQ(t.list_of_tags(), (std::vector<std::string>{"a", "b"})); }},
        {R"({"typ": 0, "dat": "2010-01-01", "tgs": "totm-nominee:totm"})",
         [](const Tease& t) { EXPECT_EQ(t.totm_status(), TotmStatus::WINNER); }},
        {R"({"typ": 0, "dat": "2010-01-01", "tgs": "Totm:x:x"})",
         [](const Tease& t) {
             // Tags are matched with their letter case, so "Totm" does not count as "totm".
             EXPECT_EQ(t.totm_status(), TotmStatus::NONE);
             // Splitting keeps case, order and duplicates; the second "x" is not merged into the
             // first.
             EXPECT_EQ(t.list_of_tags(), (std::vector<std::string>{"Totm", "x", "x"}));
         }},
        {R"({"typ": 0, "dat": "20200102"})",
         [](const Tease& t) { EXPECT_EQ(t.date(), year_month_day(year{2020}, month{1}, day{2})); }},
        {R"({"typ": 0, "dat": "2020-W01-1"})",
         [](const Tease& t) { EXPECT_EQ(t.date(), year_month_day(year{2019}, month{12}, day{30})); }},
        {R"({"typ": 0, "dat": "2010-01-01", "ttl": null, "aid": null, "rvl": null, "pgs": null})",
         [](const Tease& t) {
             // A null value counts as an absent key, so the defaults apply. For "rvl" and "pgs"
             // the case only requires that the load does not fail.
             EXPECT_EQ(t.title(), "");
             EXPECT_EQ(t.author().author_id(), 0);
         }},
        {R"({"typ": 0, "typ": 2, "dat": "2010-01-01"})", [](const Tease& t) { EXPECT_EQ(t.tease_type(), TeaseType::EOS); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        c.check(decode(c.json));
    }
}

TEST(LoadTeaseTest, RejectedValuesNameTheKey) {
    // Types are strict here: 1.0 is not an integer for "typ", and 1 is not a boolean for "del".
    // Rating messages print values as decimals, so 6 appears as '6.0'. Page entries are counted
    // from zero, so the second one is "#1". An "aid" of -1 fails the range check before any
    // lookup, while 12 passes it and fails as an unknown author.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"typ": 4, "dat": "2010-01-01"})", "Key 'typ' value '4' is not recognised"},
        {R"({"typ": "3", "dat": "2010-01-01"})", "Key 'typ' is not an integer"},
        {R"({"typ": 1.0, "dat": "2010-01-01"})", "Key 'typ' is not an integer"},
        {R"({"dat": "2010-01-01"})", "Key 'typ' is missing"},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": 5.5})", "Key 'rvl' value '5.5' is out of range '0.0' to '5.0'"},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": 6})", "Key 'rvl' value '6.0' is out of range '0.0' to '5.0'"},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": -0.5})", "Key 'rvl' value '-0.5' is out of range '0.0' to '5.0'"},
        {R"({"typ": 0, "dat": "2010-01-01", "rvl": "4"})", "Key 'rvl' is not a decimal"},
        {R"({"typ": 0, "dat": "2010-01-01", "wds": -1})", "Key 'wds' value '-1' should be '0' or greater"},
        {R"({"typ": 0, "dat": "2010-01-01", "imu": 2.5})", "Key 'imu' is not an integer"},
        {R"({"typ": 0, "dat": "2010-01-01", "del": "yes"})", "Key 'del' value 'yes' is not a valid boolean"},
        {R"({"typ": 0, "dat": "2010-01-01", "del": 1})", "Key 'del' value '1' is not a valid boolean"},
        {R"({"typ": 0, "dat": "2010-13-01"})", "Key 'dat' value '2010-13-01' is not a valid ISO date"},
        {R"({"typ": 0, "dat": "2010-02-30"})", "Key 'dat' value '2010-02-30' is not a valid ISO date"},
        {R"({"typ": 0, "dat": 20100101})", "Key 'dat' is not a string"},
        {R"({"typ": 0})", "Key 'dat' is missing"},
        {R"({"typ": 0, "dat": "2010-01-01", "ttl": 5})", "Key 'ttl' is not a string"},
        {R"({"typ": 0, "dat": "2010-01-01", "tgs": ["a"]})", "Key 'tgs' is not a string"},
        {R"({"typ": 0, "dat": "2010-01-01", "pgs": [{"ref": "a"}]})", "Key 'txt' is missing"},
        {R"({"typ": 0, "dat": "2010-01-01", "pgs": [{"txt": "a"}]})", "Key 'ref' is missing"},
        {R"({"typ": 0, "dat": "2010-01-01", "pgs": [{"ref": "a", "txt": 1}]})", "Key 'txt' is not a string"},
        {R"({"typ": 0, "dat": "2010-01-01", "pgs": [{"ref": "a", "txt": "b"}, 3]})",
         "Key 'pgs' list entry #1 is not a dictionary"},
        {R"({"typ": 0, "dat": "2010-01-01", "pgs": {"ref": "a"}})", "Key 'pgs' is not a list"},
        {R"({"aid": 12, "typ": 0, "dat": "2010-01-01"})", "Unknown authorId @12"},
        {R"({"aid": -1, "typ": 0, "dat": "2010-01-01"})", "Key 'aid' value '-1' should be '0' or greater"},
        // The first problem in the order of the record's fields is reported.
        {R"({"typ": 9, "dat": "bad", "aid": 12})", "Unknown authorId @12"},
        {R"({"dat": "bad", "typ": 9, "tgs": 1})", "Key 'tgs' is not a string"},
        {R"({"wds": -1, "dat": "bad", "typ": 9})", "Key 'typ' value '9' is not recognised"},
    };
    // The last three cases fix which error wins, whatever the key order in the JSON: a bad "aid"
    // is reported ahead of "typ" and "dat", a bad "tgs" also ahead of those two, and a bad "typ"
    // ahead of "dat" and "wds". Reordering the reads in the loader would break them.
    for (const auto& [json, message] : cases) EXPECT_EQ(decode_error(json), message) << json;
}

TEST(LoadAuthorTest, DecodesNameAndGoneFlag) {
    struct Case {
        std::string json;
        std::string name;
        bool has_gone;
        AuthorStatus status;
    };
    // Both keys are optional: with neither present the name is empty and the gone flag false. An
    // empty name gives UNKNOWN even when the flag is set, so the flag decides only between ACTIVE
    // and GONE for a named author.
    const std::vector<Case> cases{
        {R"({"anm": "Alice", "agn": false})", "Alice", false, AuthorStatus::ACTIVE},
        {R"({"anm": "Bob", "agn": "True"})", "Bob", true, AuthorStatus::GONE},
        {R"({"anm": "", "agn": true})", "", true, AuthorStatus::UNKNOWN},
        {R"({"other": 1})", "", false, AuthorStatus::UNKNOWN},
    };
    for (const auto& c : cases) {
        const CatalogueParsedJson parsed(c.json);
        const Author author = load_author(8, parsed.node());
        EXPECT_EQ(author.author_id(), 8);
        EXPECT_EQ(author.name(), c.name);
        EXPECT_EQ(author.has_gone(), c.has_gone);
        EXPECT_EQ(author.status(), c.status);
    }
}

TEST(LoadAuthorTest, RejectsBadValuesAsAuthorErrors) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"({"anm": 3})", "Key 'anm' is not a string"},
        {R"({"anm": "A", "agn": "nope"})", "Key 'agn' value 'nope' is not a valid boolean"},
    };
    for (const auto& [json, message] : cases) {
        const CatalogueParsedJson parsed(json);
        // Catching AuthorLoadError alone checks the error type as well as the text, since the same
        // kind of message arrives as TeaseLoadError when a tease is loaded.
        try {
            (void)load_author(1, parsed.node());
            // ADD_FAILURE is not fatal, so the remaining cases still run after one that raised
            // nothing.
            ADD_FAILURE() << "no error for " << json;
        } catch (const AuthorLoadError& error) {
            EXPECT_EQ(std::string{error.what()}, message);
        }
    }
}

// The inherited constructors let the getter build this error from a message. Catching it below
// proves that the getter throws the type named in raising and not a fixed one.
class GetterTestError : public TorvixError {
public:
    using TorvixError::TorvixError;
};

TEST(MetadataGetterTest, RangeMessagesFollowTheBoundsGiven) {
    const CatalogueParsedJson parsed(R"({"n": 7, "f": 2.5, "s": "x"})");
    const auto getter = MetadataGetter::raising<GetterTestError>(parsed.node());
    struct Case {
        std::function<void()> read;
        std::string message;
    };
    // The wording depends on which bounds are given: only an upper one reads "or less", only a
    // lower one "or greater", and both together "out of range". Numbers are printed in the type
    // being read, not the type stored, so the integer 7 read through get_float appears as '7.0'.
    const std::vector<Case> cases{
        {[&] { (void)getter.get_int("n", std::nullopt, 5); }, "Key 'n' value '7' should be '5' or less"},
        {[&] { (void)getter.get_int("n", 8); }, "Key 'n' value '7' should be '8' or greater"},
        {[&] { (void)getter.get_int("n", 1, 6); }, "Key 'n' value '7' is out of range '1' to '6'"},
        {[&] { (void)getter.get_float("f", std::nullopt, 2.0); }, "Key 'f' value '2.5' should be '2.0' or less"},
        {[&] { (void)getter.get_float("n", 8.0); }, "Key 'n' value '7.0' should be '8.0' or greater"},
        {[&] { (void)getter.get_int("missing"); }, "Key 'missing' is missing"},
        {[&] { (void)getter.get_float("missing"); }, "Key 'missing' is missing"},
        {[&] { (void)getter.get_str("n"); }, "Key 'n' is not a string"},
        {[&] { (void)getter.get_dict_list_or_empty("s"); }, "Key 's' is not a list"},
    };
    for (const auto& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const GetterTestError& error) {
            EXPECT_EQ(std::string{error.what()}, c.message);
        }
    }
    // Bounds are inclusive: 7 is accepted with an upper limit of 7, here and in the float read
    // below.
    EXPECT_EQ(getter.get_int("n", 1, 7), 7);
    // The fourth argument is a fallback: with it, a missing key gives 4 instead of the "is
    // missing" error.
    EXPECT_EQ(getter.get_int("missing", std::nullopt, std::nullopt, 4), 4);
    EXPECT_EQ(getter.get_float("n", 0.0, 7.0), 7.0);
}

}  // namespace
}  // namespace torvix
