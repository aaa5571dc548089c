#pragma once

#include "common/output/print/printer.hpp"
#include "common/util/json_text.hpp"

namespace torvix {

// A settings document: nested maps of text values, read and changed through the schema leaves.
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual OrderedJson& dictionary() = 0;
    [[nodiscard]] virtual const OrderedJson& dictionary() const = 0;
};

// A settings document kept in a file.
class IPersistentConfig : public IConfig {
public:
    virtual void load(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) = 0;
    virtual void save(IPrinter& normal_printer, IPrinter& warning_printer, IPrinter& error_printer) = 0;
    // Removes the entries the schema does not know from the document in memory.
    virtual bool try_purge(IPrinter& normal_printer) = 0;
};

}  // namespace torvix
