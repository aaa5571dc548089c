#include "client/database/json_string.hpp"

#include <gtest/gtest.h>

#include <string>

namespace torvix {
namespace {

// Long texts are checked a block at a time: a control character must be found wherever it
// stands, in the blocks and in the short rest after them, and with or without escapes.
TEST(JsonStringTest, ControlCharactersAreRefusedAtEveryPosition) {
    const std::size_t positions[] = {0, 1, 62, 63, 64, 65, 127, 128, 190, 199};
    for (const std::size_t position : positions) {
        for (const char control : {'\0', '\n', '\x1f'}) {
            std::string body(200, 'a');
            body[position] = control;
            std::string scratch;
            EXPECT_THROW(check_json_string(body, scratch), JsonDecodeError) << position;
            EXPECT_THROW((void)unescape_json_string(body), JsonDecodeError) << position;
            EXPECT_THROW(check_json_string(body + "\\n", scratch), JsonDecodeError) << position;
        }
    }
}

TEST(JsonStringTest, CheckingAgreesWithDecoding) {
    const std::string long_text(300, 'x');
    struct Case {
        std::string body;
        bool is_valid;
    };
    const std::vector<Case> cases{
        {"", true},
        {long_text + " \x7f \xc3\xa9 ", true},
        {long_text + "\\u00e9\\n\\\"", true},
        {long_text + "\\q", false},
        {long_text + "\\u12", false},
        {"\\", false},
        {long_text + "\t", false},
    };
    for (const Case& c : cases) {
        std::string scratch;
        bool checked = true;
        try {
            check_json_string(c.body, scratch);
        } catch (const JsonDecodeError&) {
            checked = false;
        }
        bool decoded = true;
        try {
            (void)unescape_json_string(c.body);
        } catch (const JsonDecodeError&) {
            decoded = false;
        }
        EXPECT_EQ(checked, c.is_valid) << c.body.substr(c.body.size() > 8 ? c.body.size() - 8 : 0);
        EXPECT_EQ(decoded, c.is_valid);
    }
}

}  // namespace
}  // namespace torvix
