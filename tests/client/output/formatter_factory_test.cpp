/*
 * Checks that formatter creators are registered and looked up by name, and that a creator builds a
 * formatter writing to the printer it is given. The helper wraps a plain formatter in a named
 * creator, which the tests register or call directly.
 */
#include "client/output/formatter_factory.hpp"

#include <gtest/gtest.h>

#include "client/output/plain_formatter.hpp"
#include "common/output/print/capturing_printer.hpp"

namespace torvix {
namespace {

FormatterCreatorPtr plain_creator(std::string name, bool show_page_refs) {
    // The flag is captured by value because the lambda runs after this function has returned.
    return std::make_shared<FormatterCreator>(std::move(name), [show_page_refs](IPrinter& printer) {
        return std::make_unique<PlainFormatter>(printer, std::nullopt, show_page_refs);
    });
}

TEST(FormatterFactoryTest, StartsEmpty) {
    const FormatterFactory factory;
    EXPECT_TRUE(factory.get_list_of_formatter_names().empty());
    EXPECT_TRUE(factory.map_of_name_to_formatter_creator().empty());
}

TEST(FormatterFactoryTest, ListsNamesInFirstRegistrationOrderAndReplacesInPlace) {
    FormatterFactory factory;
    factory.register_formatter(plain_creator("plain", false));
    factory.register_formatter(plain_creator("ansi", false));
    const FormatterCreatorPtr second = plain_creator("plain", true);
    factory.register_formatter(second);
    EXPECT_EQ(factory.get_list_of_formatter_names(), (std::vector<std::string>{"plain", "ansi"}));
    // Comparing shared pointers tests identity, so this tells the replacement from the first
    // creator of the same name.
    EXPECT_EQ(*factory.map_of_name_to_formatter_creator().try_get("plain"), second);
}

TEST(FormatterCreatorTest, CreatesAFormatterBoundToThePrinter) {
    const FormatterCreatorPtr creator = plain_creator("plain", true);
    EXPECT_EQ(creator->get_name(), "plain");
    CapturingPrinter printer;
    TeaseFields fields;
    fields.tease_id = 1;
    fields.author = std::make_shared<const Author>(1, "a", false);
    fields.list_of_pages = {TeasePageText{"p1", "text"}};
    const Tease tease(fields);
    creator->create(printer)->print_text_of_page(TeaseMatch(1, tease), tease.list_of_pages()[0]);
    // The heading has 14 characters before the dashes, and 26 dashes fill it to 40.
    EXPECT_EQ(printer.text(), "-- Page: 'p1' " + std::string(26, '-') + "\ntext\n");
}

}  // namespace
}  // namespace torvix
