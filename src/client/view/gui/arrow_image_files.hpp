#pragma once

#include <QTemporaryDir>
#include <map>
#include <string>
#include <string_view>

namespace torvix {

// Small solid arrow pictures for the style sheet, which takes arrows only as image files: drawn
// on first request into a private temporary folder that lives as long as this object.
class ArrowImageFiles {
public:
    ArrowImageFiles();

    // The file of an arrow pointing "up", "down", "left" or "right" in a "#RGB" colour; empty
    // when it cannot be written.
    [[nodiscard]] std::string path(std::string_view direction, std::string_view colour);

    // The files of the running application's style sheet, kept for the life of the process.
    static ArrowImageFiles& shared();

private:
    QTemporaryDir folder_;
    std::map<std::string, std::string, std::less<>> paths_;
};

}  // namespace torvix
