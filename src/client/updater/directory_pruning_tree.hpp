#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "common/output/print/printer.hpp"

namespace torvix {

// The directories that held deleted files, nested as they are on disk, so that the ones left
// empty can be removed from the deepest up. The root itself is never removed.
class DirectoryPruningTree {
public:
    // Adds the directories of the file's parent path, in order.
    void add_file(const std::filesystem::path& filename);

    // Removes every directory of the tree that has become empty. Never fails: problems are
    // printed as warnings.
    void prune(const std::filesystem::path& root_directory, IPrinter& normal_printer, IPrinter& warning_printer) const;

private:
    struct Node {
        std::string name;
        std::vector<Node> children;
    };

    static void prune_children(const Node& node, const std::filesystem::path& node_path, IPrinter& normal_printer,
                               IPrinter& warning_printer);
    static void prune_directory(const std::filesystem::path& path, IPrinter& normal_printer,
                                IPrinter& warning_printer);

    Node root_;
};

}  // namespace torvix
