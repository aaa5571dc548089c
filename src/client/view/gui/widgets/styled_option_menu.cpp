#include "client/view/gui/widgets/styled_option_menu.hpp"

#include <QAbstractItemView>

#include "client/view/gui/theme.hpp"
#include "client/view/gui/util/qt_strings.hpp"

namespace torvix {

StyledOptionMenu::StyledOptionMenu(const std::string& default_value, std::vector<std::string> values,
                                   const std::string& style, MenuDirection direction, Command command, QWidget* parent)
    : QComboBox(parent),
      values_(std::move(values)),
      style_(style),
      direction_(direction),
      command_(std::move(command)),
      restyle_(*this, [this] {
          apply_optionmenu_style(*this, style_);
          emit style_applied();
      }) {
    for (const std::string& entry : values_) addItem(to_qstring(entry));
    set_value(default_value);
    // `activated` comes from the user's choices only.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (command_ && index >= 0) command_(values_[static_cast<std::size_t>(index)]);
    });
    apply_optionmenu_style(*this, style_);
}

std::string StyledOptionMenu::value() const {
    return to_std_string(currentText());
}

void StyledOptionMenu::set_value(const std::string& value) {
    const int index = findText(to_qstring(value), Qt::MatchExactly);
    if (index >= 0) setCurrentIndex(index);
}

QPoint StyledOptionMenu::popup_position(QSize popup_size) const {
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    switch (direction_) {
        case MenuDirection::BELOW:
            return button.bottomLeft() + QPoint(0, 1);
        case MenuDirection::ABOVE:
            return button.topLeft() - QPoint(0, popup_size.height());
        case MenuDirection::LEFT:
            return button.topLeft() - QPoint(popup_size.width(), 0);
        case MenuDirection::RIGHT:
            return button.topRight() + QPoint(1, 0);
        case MenuDirection::FLUSH:
            return button.topLeft();
    }
    return button.bottomLeft();
}

void StyledOptionMenu::showPopup() {
    QComboBox::showPopup();
    // Qt places the list by the platform's habit; the menu opens on the chosen side instead.
    QWidget* popup = view()->window();
    popup->move(popup_position(popup->size()));
}

bool StyledOptionMenu::event(QEvent* event) {
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    return QComboBox::event(event);
}

}  // namespace torvix
