#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/output/print/printer.hpp"

namespace torvix {

// Named fragments of query text, read by the expanding token stream.
class IUserVariables {
public:
    virtual ~IUserVariables() = default;
    [[nodiscard]] virtual std::optional<std::string> try_retrieve(std::string_view name) const = 0;
    // Names in store order.
    [[nodiscard]] virtual std::vector<std::string> get_list_of_names() const = 0;
    // (name, value) pairs in store order.
    [[nodiscard]] virtual std::vector<std::pair<std::string, std::string>> get_list_of_variables() const = 0;
};

class IEditableUserVariables : public IUserVariables {
public:
    // Adds at the end of the store order, or replaces the value keeping the name's place.
    virtual void set(const std::string& name, const std::string& value) = 0;
    // True when a variable was removed.
    virtual bool try_delete(std::string_view name) = 0;
    virtual void delete_all() = 0;
};

// A store kept in a file. Loading and saving never throw: they report through the printers.
class IPersistentUserVariables : public IEditableUserVariables {
public:
    virtual void load(IPrinter& normal, IPrinter& warning, IPrinter& error) = 0;
    virtual void save(IPrinter& normal, IPrinter& warning, IPrinter& error) = 0;
};

}  // namespace torvix
