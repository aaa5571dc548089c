/*
 * Checks reading JSON text into an order-keeping value and writing it as indented, sorted text.
 * Parsing reports failure through an empty result and an optional error text, while writing throws
 * JsonEncodeError. Both directions share a nesting limit of 256 levels, tested on each side.
 * Member order matters in between: the parsed value keeps the order of the text, and sorting
 * happens only on output.
 */
#include "common/util/json_text.hpp"

#include <gtest/gtest.h>

namespace torvix {
namespace {

TEST(JsonText, WritesIndentedSortedUnescapedForm) {
    const auto value = try_parse_json(R"({"b": {"z": [1, 2.5, true, null], "a": {}}, "\u00e9": "caf\u00e9 \ud83d\ude00",
                                          "A": "q\"\\\n\t\u0001", "e": []})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(to_indented_sorted_json(*value),
              "{\n"
              "    \"A\": \"q\\\"\\\\\\n\\t\\u0001\",\n"
              "    \"b\": {\n"
              "        \"a\": {},\n"
              "        \"z\": [\n"
              "            1,\n"
              "            2.5,\n"
              "            true,\n"
              "            null\n"
              "        ]\n"
              "    },\n"
              "    \"e\": [],\n"
              "    \"\u00e9\": \"caf\u00e9 \U0001F600\"\n"
              "}");
    EXPECT_EQ(to_indented_sorted_json(OrderedJson::object()), "{}");
}

TEST(JsonText, ARepeatedMemberReplacesTheEarlierInItsPlace) {
    // The second "a" overwrites the value 1 but stays ahead of "b", where the name first appeared.
    const auto value = try_parse_json(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->dump(), R"({"a":3,"b":2})");
}

TEST(JsonText, LargeObjectsKeepTheirOrderAndTheirRepeatedMembersPlaces) {
    // Past a few members the names are looked up through an index; the result must not change.
    for (const int member_count : {5, 16, 17, 5000}) {
        SCOPED_TRACE(member_count);
        std::string text = "{";
        for (int i = 0; i < member_count; ++i) text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
        // Two names are repeated at the end, one from the middle and the first. With 5 members
        // these are m2 and m0, and the object must still have 5 members in their first order. They
        // also follow the last ", " of the loop, which would otherwise leave a trailing comma.
        text += "\"m" + std::to_string(member_count / 2) + "\": \"again\", \"m0\": [0]}";
        const auto value = try_parse_json(text);
        ASSERT_TRUE(value.has_value());
        ASSERT_EQ(value->size(), static_cast<std::size_t>(member_count));
        int position = 0;
        for (const auto& [name, member] : value->items()) {
            EXPECT_EQ(name, "m" + std::to_string(position));
            if (position == 0) {
                EXPECT_EQ(member, OrderedJson::array({0}));
            } else if (position == member_count / 2) {
                EXPECT_EQ(member, "again");
            } else {
                EXPECT_EQ(member, position);
            }
            ++position;
        }
    }
}

TEST(JsonText, ReportsParseErrors) {
    std::string error;
    EXPECT_EQ(try_parse_json("{", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(JsonText, EveryFailureOfTheLibraryIsAParseFailure) {
    struct Case {
        std::string text;
        std::string reason_fragment;
    };
    // Far deeper than the limit, so a parser that recursed without one could run out of stack.
    const std::string deep_arrays = std::string(40000, '[') + std::string(40000, ']');
    // 1e400 is beyond the range of a double, and so is an integer of 401 digits. Depth 257 is the
    // first one refused; depth 256 is read below.
    const std::vector<Case> cases{
        {"1e400", "number overflow parsing '1e400'"},
        {"[-1e400]", "number overflow"},
        {"{\"a\": 1" + std::string(400, '0') + "}", "number overflow"},
        {deep_arrays, "nesting deeper than 256 levels"},
        {std::string(257, '[') + std::string(257, ']'), "nesting deeper than 256 levels"},
        {"{\"a\": 1} x", "parse error"},
        {"\"\xff\"", "parse error"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(try_parse_json(c.text, &error), std::nullopt) << c.reason_fragment;
        EXPECT_NE(error.find(c.reason_fragment), std::string::npos) << error;
    }
    // The deepest document read is also written.
    const auto deepest = try_parse_json(std::string(256, '[') + std::string(256, ']'));
    ASSERT_TRUE(deepest.has_value());
    EXPECT_FALSE(to_indented_sorted_json(*deepest).empty());
}

TEST(JsonText, RefusesToWriteWhatItCannotEncode) {
    OrderedJson deep = OrderedJson::array();
    // Wrapping an empty array 300 times gives 301 levels. The value is built directly because the
    // parser would refuse such a text.
    for (int i = 0; i < 300; ++i) deep = OrderedJson::array({std::move(deep)});
    struct Case {
        OrderedJson value;
        std::string message_start;
    };
    // The bad bytes sit in a member value, inside a nested array and in a member name, so names
    // must be checked as well as values.
    const std::vector<Case> cases{
        {OrderedJson{{"a", "caf\xe9"}}, "text is not valid UTF-8: "},
        {OrderedJson{{"b", OrderedJson::array({"\xff"})}}, "text is not valid UTF-8: "},
        {OrderedJson{{"\xc3", 1}}, "text is not valid UTF-8: "},
        {deep, "nesting deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        try {
            (void)to_indented_sorted_json(c.value);
            // Reached only when no exception was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "written: " << c.message_start;
        } catch (const JsonEncodeError& error) {
            EXPECT_TRUE(std::string_view{error.what()}.starts_with(c.message_start)) << error.what();
        }
    }
}

TEST(JsonText, NamesKinds) {
    const auto value = *try_parse_json(R"([{}, [], "s", 1, -1, 1.5, true, null])");
    // Positive and negative whole numbers share one name, while 1.5 has its own.
    const std::vector<std::string> names{"dict", "list", "str", "int", "int", "float", "bool", "null"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(json_kind_name(value[i]), names[i]) << i;
}

}  // namespace
}  // namespace torvix
