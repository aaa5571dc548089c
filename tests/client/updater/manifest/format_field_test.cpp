/*
 * Checks the validation of a document's root type and format number, with one parameterized test
 * fed by a table of JSON texts. A text is parsed, validated against the expected format, and the
 * resulting error message, or its absence, is compared with the table entry.
 */
#include "client/updater/manifest/format_field.hpp"

#include <gtest/gtest.h>

#include <string>

#include "client/updater/manifest/manifest_test_support.hpp"
#include "client/updater/manifest/schema_errors.hpp"

namespace torvix {
namespace {

struct FormatCase {
    std::string root_json;
    std::int64_t expected_format;
    std::string expected_message;  // empty when the check passes
};

class ValidateFormatFieldTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ValidateFormatFieldTest, ChecksTheRootAndItsFormat) {
    const OrderedJson root = manifest_test::parse_json(GetParam().root_json);
    // Stays empty when nothing is thrown, so the single comparison at the end covers both accepted
    // and rejected roots.
    std::string message;
    try {
        // The last argument is the document name that appears inside the expected messages.
        validate_format_field(root, GetParam().expected_format, "version manifest");
    } catch (const SchemaLoadError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, GetParam().expected_message);
}

// The cases pin which complaint applies: root type, missing field, field type, then unsupported
// number. A null format counts as missing, not as a wrong type. The text "1" and the boolean true
// are refused even where 1 is expected, and 2.0 is refused where 2 is expected, so no conversion
// to integer takes place.
INSTANTIATE_TEST_SUITE_P(
    Roots, ValidateFormatFieldTest,
    ::testing::Values(
        FormatCase{R"({"format": 2})", 2, ""}, FormatCase{R"({"variants": {}, "format": 2})", 2, ""},
        FormatCase{R"([{"format": 2}])", 2, "Schema of version manifest has invalid root type of 'list'"},
        FormatCase{R"("text")", 2, "Schema of version manifest has invalid root type of 'str'"},
        FormatCase{"null", 2, "Schema of version manifest has invalid root type of 'null'"},
        FormatCase{"{}", 2, "Format field of version manifest is missing"},
        FormatCase{R"({"format": null})", 2, "Format field of version manifest is missing"},
        FormatCase{R"({"format": "1"})", 1, "Format field of version manifest is of type 'str'; expected to be 'int'"},
        FormatCase{R"({"format": 2.0})", 2,
                   "Format field of version manifest is of type 'float'; expected to be 'int'"},
        FormatCase{R"({"format": true})", 1,
                   "Format field of version manifest is of type 'bool'; expected to be 'int'"},
        FormatCase{R"({"format": {}})", 1, "Format field of version manifest is of type 'dict'; expected to be 'int'"},
        FormatCase{R"({"format": 3})", 2, "Unsupported version manifest format of '3'; expected to be '2'"},
        FormatCase{R"({"format": -1})", 2, "Unsupported version manifest format of '-1'; expected to be '2'"}));

}  // namespace
}  // namespace torvix
