#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "client/startup/dataset.hpp"

namespace torvix::main_window_test {

// A settings document in memory that starts at the defaults and is never read or written.
class MemoryPersistentConfig final : public IPersistentConfig {
public:
    MemoryPersistentConfig();
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }
    void load(IPrinter&, IPrinter&, IPrinter&) override {}
    void save(IPrinter&, IPrinter&, IPrinter&) override {}
    bool try_purge(IPrinter&) override { return false; }

private:
    OrderedJson document_;
};

// A tease numbered from `number`: id 1000 + number, title "Tease-{number:03}-end", dated one day
// after another, with two pages of which the first holds "cat". An empty author name makes the
// author unknown.
[[nodiscard]] TeaseFields numbered_tease(int number, const std::string& author_name = "Someone");

// A data set in memory over the given teases, with the settings at their defaults except that
// the summary page's style sheet is the one of the source tree.
[[nodiscard]] DataSet make_data_set(std::vector<TeaseFields> list_of_tease_fields);
[[nodiscard]] DataSet make_data_set(int tease_count);

// The launch settings of this platform for opening teases ("open") or the summary ("summary").
void set_launch_option(IConfig& config, const std::string& use, const std::string& option,
                       const std::string& custom_command = {});

}  // namespace torvix::main_window_test
