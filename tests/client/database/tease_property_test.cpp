/*
 * Covers the generic view of a tease, in which any field can be fetched by a TeaseProperty,
 * carried as a variant value and turned into text. get_value_of_tease_property picks the field,
 * kind_of names the kind from either the property or the value, and get_text_of_tease_property
 * renders it. The first tests check two values that are derived instead of stored, the author
 * status and the totm status; the last checks the number format of float_text.
 */
#include "client/database/tease_property.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace torvix {
namespace {

using std::chrono::year;
using std::chrono::year_month_day;

// Each author made here has id 42, which the AUTHOR_ID case below expects.
std::shared_ptr<const Author> make_author(std::string name, bool has_gone) {
    return std::make_shared<const Author>(42, std::move(name), has_gone);
}

// The numeric fields all differ, with the counts running from 1 to 5 and the id being 7, so a
// property wired to the wrong one gives a visibly wrong text. No totm status is set: it comes out
// as NOMINEE because of the second tag.
Tease make_tease() {
    TeaseFields fields;
    fields.tease_id = 7;
    fields.author = make_author("Writer", false);
    fields.tease_type = TeaseType::EOS;
    fields.title = "Title";
    fields.summary = "Summary";
    fields.thumbnail = "https://img.example/1.jpg";
    fields.list_of_tags = {"a", "totm-nominee"};
    fields.date = year_month_day{year{2019}, std::chrono::month{3}, std::chrono::day{4}};
    fields.rating = 3.25;
    fields.list_of_pages = {{"start", "Hello"}, {"end", "Bye"}};
    fields.count_of_images = 1;
    fields.count_of_unique_images = 2;
    fields.count_of_audio = 3;
    fields.count_of_unique_audio = 4;
    fields.word_count = 5;
    fields.is_deleted = true;
    return Tease{std::move(fields)};
}

TEST(AuthorTest, StatusFollowsNameThenGoneFlag) {
    struct Case {
        std::string name;
        bool has_gone;
        AuthorStatus expected;
    };
    // The name is looked at first: without one the status is UNKNOWN whatever the flag says.
    const std::vector<Case> cases{
        {"a", false, AuthorStatus::ACTIVE},
        {"a", true, AuthorStatus::GONE},
        {"", false, AuthorStatus::UNKNOWN},
        {"", true, AuthorStatus::UNKNOWN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Author(1, c.name, c.has_gone).status(), c.expected) << c.name << " " << c.has_gone;
    }
}

TEST(TeaseTest, TotmStatusComesFromExactTags) {
    struct Case {
        std::vector<std::string> tags;
        TotmStatus expected;
    };
    // Only the whole tag counts, so a capital letter or a trailing space prevents a match. With
    // both tags present, WINNER takes precedence.
    const std::vector<Case> cases{
        {{}, TotmStatus::NONE},
        {{"totm-nominee"}, TotmStatus::NOMINEE},
        {{"totm"}, TotmStatus::WINNER},
        {{"totm-nominee", "totm"}, TotmStatus::WINNER},
        {{"Totm"}, TotmStatus::NONE},
        {{"totm "}, TotmStatus::NONE},
    };
    for (const auto& c : cases) {
        TeaseFields fields;
        fields.author = make_author("x", false);
        fields.list_of_tags = c.tags;
        const Tease tease{std::move(fields)};
        EXPECT_EQ(tease.totm_status(), c.expected);
        // Deriving the status must not remove or reorder the tags it was read from.
        EXPECT_EQ(tease.list_of_tags(), c.tags);
    }
}

TEST(TeasePropertyTest, EveryPropertyReadsItsFieldWithItsKind) {
    const Tease tease = make_tease();
    struct Case {
        TeaseProperty property;
        TeasePropertyKind kind;
        std::string text;
    };
    // The two list properties have no text form and render as an empty string; their contents are
    // reached through spans instead. Author and totm statuses render as their enumerator names,
    // while the tease type uses a short lower-case code such as "eos".
    const std::vector<Case> cases{
        {TeaseProperty::TEASE_ID, TeasePropertyKind::INTEGER, "7"},
        {TeaseProperty::AUTHOR_ID, TeasePropertyKind::INTEGER, "42"},
        {TeaseProperty::AUTHOR_NAME, TeasePropertyKind::TEXT, "Writer"},
        {TeaseProperty::AUTHOR_STATUS, TeasePropertyKind::AUTHOR_STATUS, "ACTIVE"},
        {TeaseProperty::TEASE_TYPE, TeasePropertyKind::TEASE_TYPE, "eos"},
        {TeaseProperty::TITLE, TeasePropertyKind::TEXT, "Title"},
        {TeaseProperty::SUMMARY, TeasePropertyKind::TEXT, "Summary"},
        {TeaseProperty::THUMBNAIL, TeasePropertyKind::TEXT, "https://img.example/1.jpg"},
        {TeaseProperty::LIST_OF_TAGS, TeasePropertyKind::LIST_OF_TEXTS, ""},
        {TeaseProperty::DATE, TeasePropertyKind::DATE, "2019-03-04"},
        {TeaseProperty::RATING, TeasePropertyKind::FLOAT, "3.25"},
        {TeaseProperty::TOTM_STATUS, TeasePropertyKind::TOTM_STATUS, "NOMINEE"},
        {TeaseProperty::LIST_OF_PAGES, TeasePropertyKind::LIST_OF_PAGES, ""},
        {TeaseProperty::COUNT_OF_IMAGES, TeasePropertyKind::INTEGER, "1"},
        {TeaseProperty::COUNT_OF_UNIQUE_IMAGES, TeasePropertyKind::INTEGER, "2"},
        {TeaseProperty::COUNT_OF_AUDIO, TeasePropertyKind::INTEGER, "3"},
        {TeaseProperty::COUNT_OF_UNIQUE_AUDIO, TeasePropertyKind::INTEGER, "4"},
        {TeaseProperty::WORD_COUNT, TeasePropertyKind::INTEGER, "5"},
        {TeaseProperty::IS_DELETED, TeasePropertyKind::BOOL, "True"},
    };
    // Adding a TeaseProperty without extending this table fails here, before the individual cases
    // run.
    ASSERT_EQ(cases.size(), enum_members<TeaseProperty>().size());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string{name_of(c.property)});
        const TeasePropertyValue value = get_value_of_tease_property(c.property, tease);
        // The kind is known from the property alone, without a tease, and must agree with the kind
        // of the value actually returned. A mismatch would mislead code that chooses how to handle
        // a property before fetching it.
        EXPECT_EQ(kind_of(c.property), c.kind);
        EXPECT_EQ(kind_of(value), c.kind);
        EXPECT_EQ(get_text_of_tease_property(value), c.text);
    }
}

TEST(TeasePropertyTest, ListValuesViewTheTeaseItself) {
    const Tease tease = make_tease();
    // std::get throws if the variant holds another alternative, so this line also checks the type
    // in which pages are delivered.
    const auto pages = std::get<std::span<const TeasePage>>(get_value_of_tease_property(TeaseProperty::LIST_OF_PAGES, tease));
    ASSERT_EQ(pages.size(), 2u);
    // Equal addresses show that the span refers to the tease's own pages. Such a value must
    // therefore not outlive the tease it came from.
    EXPECT_EQ(&pages[1], &tease.list_of_pages()[1]);
    const auto tags = std::get<std::span<const std::string>>(get_value_of_tease_property(TeaseProperty::LIST_OF_TAGS, tease));
    EXPECT_EQ(std::vector<std::string>(tags.begin(), tags.end()), tease.list_of_tags());
}

TEST(TeasePropertyTest, TextOfEnumerationsAndBools) {
    struct Case {
        TeasePropertyValue value;
        std::string text;
    };
    // The bool case names its alternative outright and leaves nothing to implicit conversion.
    // Years are padded to four digits, so year 8 gives "0008-01-09".
    const std::vector<Case> cases{
        {TeasePropertyValue{std::in_place_type<bool>, false}, "False"},
        {TeaseType::REGULAR, "reg"},
        {TeaseType::AUDIO, "aud"},
        {TeaseType::NYX, "nyx"},
        {AuthorStatus::UNKNOWN, "UNKNOWN"},
        {AuthorStatus::GONE, "GONE"},
        {TotmStatus::NONE, "NONE"},
        {TotmStatus::WINNER, "WINNER"},
        {std::int64_t{-12}, "-12"},
        {std::string_view{"as is"}, "as is"},
        {year_month_day{year{8}, std::chrono::month{1}, std::chrono::day{9}}, "0008-01-09"},
    };
    for (const auto& c : cases) EXPECT_EQ(get_text_of_tease_property(c.value), c.text);
}

TEST(FloatTextTest, ShortestTextThatReadsBackWithAPoint) {
    // The text is the shortest that still identifies the same double: 0.1 stays "0.1", while 2/3
    // needs sixteen digits. Whole numbers gain ".0", as in "4.0", but not in exponent form, where
    // 1e16 gives "1e+16".
    const std::vector<std::pair<double, std::string>> cases{
        {4.0, "4.0"},    {3.25, "3.25"}, {0.0, "0.0"},   {5.5, "5.5"},      {0.1, "0.1"},
        {-1.5, "-1.5"},  {6.0, "6.0"},   {1e16, "1e+16"}, {1.5e-05, "1.5e-05"}, {123456789.0, "123456789.0"},
        {2.0 / 3.0, "0.6666666666666666"},
    };
    for (const auto& [number, text] : cases) {
        EXPECT_EQ(float_text(number), text);
        // Reading the text back must give exactly the same number, with no tolerance, so dropping
        // even one needed digit fails.
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), number);
    }
}

}  // namespace
}  // namespace torvix
