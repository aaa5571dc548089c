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
    const auto value = try_parse_json(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->dump(), R"({"a":3,"b":2})");
}

TEST(JsonText, ReportsParseErrors) {
    std::string error;
    EXPECT_EQ(try_parse_json("{", &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST(JsonText, NamesKinds) {
    const auto value = *try_parse_json(R"([{}, [], "s", 1, -1, 1.5, true, null])");
    const std::vector<std::string> names{"dict", "list", "str", "int", "int", "float", "bool", "null"};
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(json_kind_name(value[i]), names[i]) << i;
}

}  // namespace
}  // namespace torvix
