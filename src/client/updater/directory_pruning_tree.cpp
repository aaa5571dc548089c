/*
 * Collects the parent directories of files in a tree, then walks it children first and removes the
 * directories found empty on disk. All files have to be added before pruning, which reads the tree
 * without changing it.
 */
#include "client/updater/directory_pruning_tree.hpp"

#include <algorithm>
#include <system_error>

#include "common/util/quote.hpp"

namespace torvix {

void DirectoryPruningTree::add_file(const std::filesystem::path& filename) {
    Node* node = &root_;
    // For "a/./b/x.txt" this visits "a" and "b": normalising drops the dot, and parent_path()
    // drops the file name.
    for (const auto& component : filename.lexically_normal().parent_path()) {
        const std::string name = component.string();
        if (name.empty() || name == ".") continue;
        // Reusing a child of the same name keeps each directory in the tree once, however many
        // files it held.
        auto it = std::find_if(node->children.begin(), node->children.end(),
                               [&](const Node& child) { return child.name == name; });
        if (it == node->children.end()) {
            node->children.push_back(Node{.name = name, .children = {}});
            it = std::prev(node->children.end());
        }
        // The pointer stays valid because later insertions go into this node's own children, not
        // into the vector that holds it.
        node = &*it;
    }
}

void DirectoryPruningTree::prune(const std::filesystem::path& root_directory, IPrinter& normal_printer,
                                 IPrinter& warning_printer) const {
    prune_children(root_, root_directory, normal_printer, warning_printer);
}

void DirectoryPruningTree::prune_children(const Node& node, const std::filesystem::path& node_path,
                                          IPrinter& normal_printer, IPrinter& warning_printer) {
    for (const Node& child : node.children) {
        const std::filesystem::path child_path = node_path.empty() ? std::filesystem::path(child.name) : node_path / child.name;
        // Children go first: removing "a/b" may be what leaves "a" empty.
        prune_children(child, child_path, normal_printer, warning_printer);
        prune_directory(child_path, normal_printer, warning_printer);
    }
}

void DirectoryPruningTree::prune_directory(const std::filesystem::path& path, IPrinter& normal_printer,
                                           IPrinter& warning_printer) {
    const std::string path_text = in_quotes(path.string());
    std::error_code error;
    bool is_empty = false;
    {
        // The inner block closes the listing before the removal, since an open handle can block it
        // on Windows.
        const std::filesystem::directory_iterator listing(path, error);
        is_empty = !error && listing == std::filesystem::directory_iterator();
    }
    // Already gone is the wanted outcome, so nothing is printed.
    if (error == std::errc::no_such_file_or_directory) return;
    if (error) {
        warning_printer.writeln("Unable to check contents of directory " + path_text + ": " + error.message());
    }
    // A directory that could not be listed also ends here and is kept.
    if (!is_empty) {
        normal_printer.writeln("  Leaving populated directory " + path_text);
        return;
    }
    normal_printer.writeln("  Removing " + path_text);
    // Removes an empty directory only, so a file created since the check makes this fail instead
    // of being lost.
    std::filesystem::remove(path, error);
    if (error) warning_printer.writeln("  Failed to remove directory " + path_text + ": " + error.message());
}

}  // namespace torvix
