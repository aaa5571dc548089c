#pragma once

#include <QComboBox>
#include <functional>
#include <string>
#include <vector>

#include "client/view/gui/util/deferred_restyle.hpp"

namespace torvix {

// Where the drop-down list of an option menu opens, relative to its button.
enum class MenuDirection { BELOW, ABOVE, LEFT, RIGHT, FLUSH };

// A themed drop-down choice among fixed texts. The command is called with the value after each
// choice the user makes; values set by the program call nothing.
class StyledOptionMenu : public QComboBox {
    Q_OBJECT

public:
    using Command = std::function<void(const std::string& value)>;

    StyledOptionMenu(const std::string& default_value, std::vector<std::string> values,
                     const std::string& style = "TMenubutton", MenuDirection direction = MenuDirection::BELOW,
                     Command command = {}, QWidget* parent = nullptr);

    [[nodiscard]] std::string value() const;
    void set_value(const std::string& value);
    [[nodiscard]] const std::vector<std::string>& values() const { return values_; }
    // Where the list's top-left corner goes, in global coordinates, for a list of that size.
    [[nodiscard]] QPoint popup_position(QSize popup_size) const;

    void showPopup() override;

signals:
    void style_applied();

protected:
    bool event(QEvent* event) override;

private:
    std::vector<std::string> values_;
    std::string style_;
    MenuDirection direction_;
    Command command_;
    DeferredRestyle restyle_;
};

}  // namespace torvix
