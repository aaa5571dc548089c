#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPushButton>

#include "client/view/gui/util/deferred_restyle.hpp"

class QActionGroup;
class QMenu;

namespace torvix {

// Where the drop-down menu of an option menu opens, relative to its button.
enum class MenuDirection { BELOW, ABOVE, LEFT, RIGHT, FLUSH };

// A themed drop-down choice among fixed texts: a button showing the current value whose menu
// lists the values, the current one checked.
class StyledOptionMenu : public QPushButton {
    Q_OBJECT

public:
    using Command = std::function<void(const std::string& value)>;

    StyledOptionMenu(std::string default_value, std::vector<std::string> values, const std::string& style = "TMenubutton",
                     MenuDirection direction = MenuDirection::BELOW, Command command = {}, QWidget* parent = nullptr);

    [[nodiscard]] const std::string& value() const { return value_; }
    // Sets the value without calling the command, as a program write of the variable.
    void set_value(const std::string& value);
    [[nodiscard]] const std::vector<std::string>& values() const { return values_; }
    [[nodiscard]] QMenu& menu() const { return *menu_; }
    // Where the menu's top-left corner goes, in global coordinates, for a menu of that size.
    [[nodiscard]] QPoint menu_position(QSize menu_size) const;
    // What a click on a menu entry does.
    void choose(const std::string& value);

signals:
    void style_applied();

protected:
    bool event(QEvent* event) override;

private:
    void apply_style();
    void open_menu();

    std::string value_;
    std::vector<std::string> values_;
    std::string style_;
    MenuDirection direction_;
    Command command_;
    QMenu* menu_;
    QActionGroup* group_;
    DeferredRestyle restyle_;
};

}  // namespace torvix
