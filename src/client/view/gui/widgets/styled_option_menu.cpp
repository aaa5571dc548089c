/*
 * Builds a checkable menu entry for each given value and shows the current value as the button's
 * text. A click opens the menu; a triggered entry goes through choose, which updates text and
 * check marks before it runs the command. Theme changes are only scheduled in event, and the
 * restyle callback then themes button and menu together.
 */
#include "client/view/gui/widgets/styled_option_menu.hpp"

#include <QActionGroup>
#include <QMenu>

#include "client/view/gui/util/qt_strings.hpp"
#include "client/view/gui/widgets/theme_adapter.hpp"

namespace torvix {

StyledOptionMenu::StyledOptionMenu(std::string default_value, std::vector<std::string> values,
                                   const std::string& style, MenuDirection direction, Command command,
                                   QWidget* parent)
    : QPushButton(parent),
      value_(std::move(default_value)),
      values_(std::move(values)),
      style_(style),
      direction_(direction),
      command_(std::move(command)),
      menu_(new QMenu(this)),
      group_(new QActionGroup(this)),
      restyle_(*this, [this] {
          apply_style();
          emit style_applied();
      }) {
    group_->setExclusive(true);
    for (const std::string& entry : values_) {
        QAction* action = menu_->addAction(to_qstring(entry));
        action->setCheckable(true);
        group_->addAction(action);
        connect(action, &QAction::triggered, this, [this, entry] { choose(entry); });
    }
    connect(this, &QPushButton::clicked, this, &StyledOptionMenu::open_menu);
    set_value(value_);
    apply_style();
}

void StyledOptionMenu::apply_style() {
    theme_frame(*this, style_);
    theme_frame(*menu_, style_);
}

void StyledOptionMenu::set_value(const std::string& value) {
    value_ = value;
    setText(to_qstring(value));
    const QList<QAction*> actions = group_->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        // Actions were added in the order of values_, so index i names the same entry in both
        // lists. A value not in the list still becomes the button text, with no entry checked.
        actions[i]->setChecked(values_[static_cast<std::size_t>(i)] == value);
    }
}

void StyledOptionMenu::choose(const std::string& value) {
    set_value(value);
    // Runs last, so a command that reads value() already gets the new choice.
    if (command_) command_(value);
}

QPoint StyledOptionMenu::menu_position(QSize menu_size) const {
    const QRect button(mapToGlobal(QPoint(0, 0)), size());
    switch (direction_) {
        // QRect's bottom is top + height - 1, hence the extra pixel: a button at (100, 200) sized
        // 80 x 30 has bottomLeft (100, 229), and the menu opens at (100, 230).
        case MenuDirection::BELOW: return button.bottomLeft() + QPoint(0, 1);
        case MenuDirection::ABOVE: return button.topLeft() - QPoint(0, menu_size.height());
        case MenuDirection::LEFT: return button.topLeft() - QPoint(menu_size.width(), 0);
        case MenuDirection::RIGHT: return button.topRight() + QPoint(1, 0);
        case MenuDirection::FLUSH: return button.topLeft();
    }
    return button.bottomLeft();
}

void StyledOptionMenu::open_menu() {
    menu_->setMinimumWidth(width());
    menu_->popup(menu_position(menu_->sizeHint()));
}

bool StyledOptionMenu::event(QEvent* event) {
    if (DeferredRestyle::is_theme_change(*event)) restyle_.schedule();
    return QPushButton::event(event);
}

}  // namespace torvix
