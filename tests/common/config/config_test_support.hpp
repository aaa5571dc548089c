/*
 * Shared support for the config tests: a small schema, a config held in memory, printers to
 * capture output, and a scratch directory with file helpers. The schema groups build their
 * children as members that receive the parent, so constructing TestSchema builds the whole tree.
 * The helpers that can fail to set up or read a file throw, which ends the test at the cause
 * instead of at a later comparison.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "common/config/config.hpp"
#include "common/config/config_enum_leaf.hpp"
#include "common/config/config_group.hpp"
#include "common/config/config_text_leaf.hpp"
#include "common/system/file_system.hpp"
#include "common/config/launch_option.hpp"
#include "common/output/print/capturing_printer.hpp"
#include "common/util/file_io.hpp"

namespace torvix::config_test {

// A document held in memory.
class MemoryConfig : public IConfig {
public:
    explicit MemoryConfig(OrderedJson document) : document_(std::move(document)) {}
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }

private:
    OrderedJson document_;
};

// A small schema:  name, format/{colour, launch/{option, command}}.
class LaunchTestGroup : public ConfigGroup {
public:
    explicit LaunchTestGroup(IConfigGroup& parent) : ConfigGroup(parent, "launch") {}
    // Declaration order is the child order the tests expect, so moving a member changes the
    // default map and the reports.
    ConfigEnumLeaf<LaunchOption> option{*this, "option", LaunchOption::DEFAULT};
    ConfigTextLeaf command{*this, "command", ""};
};

class FormatTestGroup : public ConfigGroup {
public:
    explicit FormatTestGroup(IConfigGroup& parent) : ConfigGroup(parent, "format") {}
    ConfigTextLeaf colour{*this, "colour", "red"};
    LaunchTestGroup launch{*this};
};

class TestSchema : public ConfigGroup {
public:
    // The last argument marks the leaf as protected; colour leaves it out and is not.
    ConfigTextLeaf name{*this, "name", "anon", true};
    FormatTestGroup format{*this};
};

struct ConfigTestPrinters {
    CapturingPrinter normal;
    CapturingPrinter warning;
    CapturingPrinter error;
    CapturingPrinter debug;
};

// A fresh directory, removed with its contents at the end of the test.
class ConfigTestDirectory {
public:
    // If this throws, the destructor does not run, so removal never starts from an unset path.
    ConfigTestDirectory() {
        std::error_code error;
        const auto created = create_unique_directory(std::filesystem::temp_directory_path() / "torvix-config-test-", error);
        if (!created) throw std::runtime_error("cannot create a test directory: " + error.message());
        path_ = *created;
    }
    // A copy would remove the same directory a second time, possibly while the other object still
    // uses it.
    ConfigTestDirectory(const ConfigTestDirectory&) = delete;
    ConfigTestDirectory& operator=(const ConfigTestDirectory&) = delete;
    ~ConfigTestDirectory() {
        std::error_code ignored;
        // Gives the owner access again in case a test took it away, since the contents could not
        // be deleted otherwise. Errors are ignored because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Throws on failure so that an unreadable file cannot pass for an empty one.
inline std::string read_text(const std::filesystem::path& path) {
    std::string error;
    auto text = try_read_file(path, &error);
    if (!text) throw std::runtime_error("cannot read " + path.string() + ": " + error);
    return *text;
}

inline void write_text(const std::filesystem::path& path, std::string_view text) {
    write_file_atomically(path, text);
}

}  // namespace torvix::config_test
