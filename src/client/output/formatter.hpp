/*
 * Rendering is split into a formatter, which holds one printer, and a creator, which can make such
 * formatters later for a printer not yet known. FormatterCreator supplies the creator side from a
 * name and a function, so adding a kind of formatter needs no new creator class. A factory hands
 * out creators by name; a caller picks one, calls create with its printer, and then uses the print
 * methods on the result.
 */
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "client/database/tease.hpp"
#include "client/query/tease_match.hpp"
#include "common/output/print/printer.hpp"
#include "common/util/insertion_ordered_map.hpp"

namespace torvix {

// Renders tease matches as lines written to the printer it was made for.
class IFormatter {
public:
    virtual ~IFormatter() = default;
    virtual void print_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) = 0;
    virtual void print_summary_of_tease(const TeaseMatch& tease_match) = 0;
    virtual void print_text_of_page(const TeaseMatch& tease_match, const TeasePage& page) = 0;
    virtual void print_all_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) = 0;
    virtual void print_matching_text_of_tease(const TeaseMatch& tease_match, bool include_header_and_footer) = 0;
    virtual void print_all_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) = 0;
    virtual void print_matching_text_of_list_of_teases(std::span<const TeaseMatch> list_of_tease_matches) = 0;
};

// Makes formatters of one kind bound to a given printer.
class IFormatterCreator {
public:
    virtual ~IFormatterCreator() = default;
    [[nodiscard]] virtual const std::string& get_name() const = 0;
    // The caller owns the returned formatter. The printer is passed by reference, so it has to
    // outlive a formatter that keeps that reference.
    [[nodiscard]] virtual std::unique_ptr<IFormatter> create(IPrinter& printer) const = 0;
};

class FormatterCreator final : public IFormatterCreator {
public:
    using CreateFunction = std::function<std::unique_ptr<IFormatter>(IPrinter&)>;

    FormatterCreator(std::string name, CreateFunction create_function)
        : name_(std::move(name)), create_function_(std::move(create_function)) {}

    [[nodiscard]] const std::string& get_name() const override { return name_; }
    // Being const, it can be called repeatedly, and each call runs the stored function again. An
    // empty function makes it throw std::bad_function_call.
    [[nodiscard]] std::unique_ptr<IFormatter> create(IPrinter& printer) const override {
        return create_function_(printer);
    }

private:
    std::string name_;
    CreateFunction create_function_;
};

using FormatterCreatorPtr = std::shared_ptr<const IFormatterCreator>;

class IFormatterFactory {
public:
    virtual ~IFormatterFactory() = default;
    [[nodiscard]] virtual std::vector<std::string> get_list_of_formatter_names() const = 0;
    [[nodiscard]] virtual const InsertionOrderedMap<std::string, FormatterCreatorPtr>&
    map_of_name_to_formatter_creator() const = 0;
};

}  // namespace torvix
