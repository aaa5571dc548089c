#pragma once

class QPushButton;

namespace torvix {

// Makes the button answer Return and the keypad's Enter, when it has the focus, as it answers
// Space, whatever its default-button settings. Qt's buttons take Return only as a dialog's
// default, which the dialogs turn off so that Return in a field presses nothing. Installing it
// twice changes nothing.
void press_button_on_return(QPushButton& button);

}  // namespace torvix
