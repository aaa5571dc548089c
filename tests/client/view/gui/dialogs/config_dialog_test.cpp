/*
 * Drives the settings dialog through real Qt widgets with simulated clicks and keys, and checks
 * the rows, the two JSON files, the settings in memory and the change event. The fixture shows a
 * main window and loads both stores; a test then opens the dialog, edits its rows and presses Save
 * or Cancel. Edits stay in the widgets until Save, except the debug flag, which is tied to its
 * check box in both directions. A save without trouble closes the dialog, while a warning or error
 * leaves it open under a modal log. Closed dialogs are deleted later by Qt, so tests flush
 * deferred deletions before expecting the dialog pointer to be null.
 */
#include "client/view/gui/dialogs/config_dialog.hpp"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "client/config/config_schema.hpp"
#include "client/view/gui/dialogs/log_dialog.hpp"
#include "client/view/gui/dialogs/prompt_dialog.hpp"
#include "client/view/gui/widgets/log_text.hpp"
#include "client/view/gui/widgets/styled_frame.hpp"
#include "client/view/gui/widgets/styled_option_menu.hpp"
#include "client/view/gui/widgets/styled_text.hpp"
#include "client/view/gui/widgets/text_ex.hpp"
#include "client/view/gui/widgets/wrapped_text.hpp"
#include "common/config/config_test_support.hpp"
#include "common/config/json_config_file.hpp"
#include "common/variables/file_user_variables.hpp"
#include "support/screenshot.hpp"

namespace torvix {
namespace {

using config_test::ConfigTestDirectory;
using config_test::ConfigTestPrinters;
using config_test::read_text;
using config_test::TestSchema;
using config_test::write_text;

// Qt carries out deleteLater through a DeferredDelete event that normally waits for the event
// loop. Sending the pending ones for every receiver at once makes a closed dialog really disappear
// here, so that a QPointer to it turns null.
void flush_deleted_widgets() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The texts of a grid's column, top down, skipping empty rows.
std::vector<std::string> column_texts(const QWidget& table, int column) {
    // The cast is unchecked, so the table passed in must have a grid layout.
    const auto* grid = static_cast<const QGridLayout*>(table.layout());
    std::vector<std::string> texts;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem* item = grid->itemAtPosition(row, column);
        // A cell may be empty, or hold a spacer or nested layout that has no widget. Cells with a
        // widget other than a label are left out as well, so an index in the result is not a grid
        // row.
        if (item == nullptr || item->widget() == nullptr) continue;
        if (const auto* label = qobject_cast<const QLabel*>(item->widget()))
            texts.push_back(label->text().toStdString());
    }
    return texts;
}

class ConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        main_window.setGeometry(100, 100, 1024, 600);
        main_window.show();
        // Focus and mouse tests need a window that is really on screen. The wait returns false on
        // a timeout, which ends the set-up early.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_window));
        write_text(variables_path(), R"({"old": "tag is a", "keep": "tag is b"})");
        variables.load(printers.normal, printers.warning, printers.error);
        config.load(printers.normal, printers.warning, printers.error);
        // The stored colour becomes "green" while its default is "red", so that Revert and Reset
        // lead to different values and cannot be mistaken for each other.
        ASSERT_TRUE(schema.format.colour.try_set_value(config, "green"));
        // Writes the change out, so that file and memory agree before a test takes its snapshots.
        config.save(printers.normal, printers.warning, printers.error);
        ASSERT_EQ(printers.error.text(), "");
        variables_listener = make_basic_listener([this] { ++variables_changed_count; });
        variables_changed.add_listener(variables_listener);
    }

    // Closes whatever a failed test may have left open, the modal window first because it blocks
    // the dialog beneath it. The flush deletes the dialog while the config, schema, variables and
    // flag it was given still exist, as members are destroyed only after this method.
    void TearDown() override {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        if (dialog != nullptr) dialog->close();
        flush_deleted_widgets();
    }

    [[nodiscard]] std::filesystem::path config_path() const { return directory.path() / "user-config.json"; }
    [[nodiscard]] std::filesystem::path variables_path() const { return directory.path() / "user-variables.json"; }

    // Keeps the new dialog in the member that viewer(), row() and press_save() work on, so those
    // helpers need this call, or an assignment to dialog, first.
    ConfigDialog& open_dialog() {
        dialog = ConfigDialog::open(&main_window, config, schema, variables, variables_changed, debug_launch);
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }

    // Throws on an unknown path, so a mistyped one fails the test with that path in the message.
    [[nodiscard]] ConfigLeafViewer& viewer(const std::string& path) const {
        for (const auto& viewer : dialog->leaf_viewers())
            if (viewer->leaf().full_path() == path) return *viewer;
        throw std::runtime_error("no row for " + path);
    }

    // The index counts from the top of the list. New rows go in at 0, so after add_new_variable
    // the former row(0) is row(1), and at() throws when the index is out of range.
    [[nodiscard]] VariableEditor& row(std::size_t index) const { return *dialog->variable_editors().at(index); }

    [[nodiscard]] std::vector<std::string> row_names() const {
        std::vector<std::string> names;
        for (const auto& editor : dialog->variable_editors()) names.push_back(editor->name());
        return names;
    }

    // The text is checked before the click, so that a changed button order fails here instead of
    // pressing something else. A failed ASSERT leaves only this helper, not the test that called
    // it.
    void press_save() {
        QPushButton* save = dialog->buttons_in_column(1).front();
        ASSERT_EQ(save->text(), "Save");
        QTest::mouseClick(save, Qt::LeftButton);
    }

    // The save log left open, or null.
    [[nodiscard]] static LogDialog* open_log() { return qobject_cast<LogDialog*>(QApplication::activeModalWidget()); }

    [[nodiscard]] static std::string log_text(LogDialog& log) {
        return log.log_text().textbox().toPlainText().toStdString();
    }

    // Tests that set the focus in a variable row have to call this first, since a widget on a
    // hidden tab cannot take the focus. A title that matches no tab leaves the current one in
    // place.
    void show_tab(const char* title) {
        for (int index = 0; index < dialog->notebook().count(); ++index)
            if (dialog->notebook().tabText(index) == title) dialog->notebook().setCurrentIndex(index);
    }

    QWidget main_window;
    ConfigTestDirectory directory;
    TestSchema schema;
    // Built from directory and schema, which therefore have to be declared above it.
    JsonConfigFile config{config_path(), schema};
    FileUserVariables variables{variables_path()};
    ConfigTestPrinters printers;
    Datum variables_changed;
    BasicListener variables_listener;
    int variables_changed_count = 0;
    ValueDatum<bool> debug_launch{false};
    // Does not own the dialog. It becomes null once Qt has deleted it, which is how tests tell a
    // dialog that is gone from one that is merely hidden.
    QPointer<ConfigDialog> dialog;
};

TEST_F(ConfigDialogTest, GeneralRowsFollowTheApplicationSchemaWithIndentedLabels) {
    // Uses the application's own schema and a separate file, where the other tests use the small
    // test schema.
    JsonConfigFile application_config(directory.path() / "app-config.json", CONFIG_SCHEMA);
    application_config.load(printers.normal, printers.warning, printers.error);
    dialog =
        ConfigDialog::open(&main_window, application_config, CONFIG_SCHEMA, variables, variables_changed, debug_launch);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Configuration");
    EXPECT_EQ(dialog->width(), 800);
    std::vector<std::string> tabs;
    for (int index = 0; index < dialog->notebook().count(); ++index)
        tabs.push_back(dialog->notebook().tabText(index).toStdString());
    EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Variables", "Diagnostic"}));

    auto* table = dialog->findChild<StyledFrame*>("general_table");
    ASSERT_NE(table, nullptr);
    const std::vector<std::string> labels = column_texts(*table, 0);
    // Each level adds six spaces: launchOption lies three groups deep, under launch, summary and
    // windows, and so gets eighteen.
    const std::vector<std::string> expected_start{"Config Item",
                                                  "configVersion",
                                                  "update",
                                                  "      backupDirectory",
                                                  "      updateDirectoryUri",
                                                  "launch",
                                                  "      summary",
                                                  "            windows",
                                                  "                  launchOption",
                                                  "                  customCommand",
                                                  "            linux"};
    // Guards the iterator arithmetic below, which takes the first eleven labels and the last two.
    ASSERT_GE(labels.size(), expected_start.size());
    EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 11), expected_start);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "format"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "            colour"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "            cssFilePath"), labels.end());
    EXPECT_EQ(std::vector<std::string>(labels.end() - 2, labels.end()),
              (std::vector<std::string>{"cache", "      catalogueSnapshot"}));
    // Only leaves have a viewer. Group rows such as "update" show a label and are not counted.
    EXPECT_EQ(dialog->leaf_viewers().size(), 45u);

    const ConfigLeafViewer& version = *dialog->leaf_viewers().front();
    // A protected leaf is shown in a plain label and has no Revert button, which is why the editor
    // can be cast to QLabel below.
    EXPECT_EQ(version.kind(), ConfigLeafViewer::Kind::PROTECTED);
    EXPECT_EQ(version.revert_button(), nullptr);
    EXPECT_EQ(static_cast<QLabel&>(version.editor()).text(), "4");
}

TEST_F(ConfigDialogTest, LaunchOptionRowOffersTheThreeChoicesAndShowsResetAwayFromTheDefault) {
    open_dialog();
    ConfigLeafViewer& option = viewer("format/launch/option");
    ASSERT_EQ(option.kind(), ConfigLeafViewer::Kind::CHOICE);
    EXPECT_EQ(option.option_menu()->values(), (std::vector<std::string>{"default", "none", "custom"}));
    // The stored value and the default are both "default" here, so there is nothing to revert or
    // reset.
    EXPECT_TRUE(option.revert_button()->isHidden());
    EXPECT_TRUE(option.reset_button()->isHidden());
    struct Choice {
        const char* value;
        bool revert_shown;
        bool reset_shown;
    };
    // Revert compares with the stored value and Reset with the default. Both are "default" for
    // this leaf, so the two buttons appear and vanish together. The order makes every step a real
    // change of index, since choosing the current index again would emit no signal.
    for (const Choice& c :
         {Choice{"none", true, true}, Choice{"default", false, false}, Choice{"custom", true, true}}) {
        option.option_menu()->setCurrentIndex(option.option_menu()->findText(c.value));
        EXPECT_EQ(!option.revert_button()->isHidden(), c.revert_shown) << c.value;
        EXPECT_EQ(!option.reset_button()->isHidden(), c.reset_shown) << c.value;
    }
    // The loop ended on "custom", so Reset is visible and can be clicked. The click hides the
    // button, so the focus has to go back to the menu.
    QTest::mouseClick(option.reset_button(), Qt::LeftButton);
    EXPECT_EQ(option.value(), "default");
    EXPECT_TRUE(option.reset_button()->isHidden());
    EXPECT_TRUE(option.option_menu()->hasFocus());
}

TEST_F(ConfigDialogTest, RevertRestoresTheStoredValueAndResetTheDefault) {
    open_dialog();
    ConfigLeafViewer& colour = viewer("format/colour");
    WrappedText& field = *colour.text_field();
    ASSERT_NE(&field, nullptr);
    EXPECT_EQ(field.get_text(), "green");
    // Stored differs from the default: only Reset.
    EXPECT_TRUE(colour.revert_button()->isHidden());
    EXPECT_FALSE(colour.reset_button()->isHidden());

    // The stored value is "green" and the default "red", so "blue" differs from both and shows
    // both buttons. Revert then gives "green", which leaves only Reset, and Reset gives "red",
    // which leaves only Revert.
    field.setPlainText("blue");  // as typed
    EXPECT_FALSE(colour.revert_button()->isHidden());
    EXPECT_FALSE(colour.reset_button()->isHidden());

    QTest::mouseClick(colour.revert_button(), Qt::LeftButton);
    EXPECT_EQ(field.get_text(), "green");
    EXPECT_TRUE(colour.revert_button()->isHidden());
    EXPECT_FALSE(colour.reset_button()->isHidden());
    EXPECT_TRUE(field.hasFocus());

    QTest::mouseClick(colour.reset_button(), Qt::LeftButton);
    EXPECT_EQ(field.get_text(), "red");
    EXPECT_TRUE(colour.reset_button()->isHidden());
    EXPECT_FALSE(colour.revert_button()->isHidden());

    // A stored value equal to the default: after Revert neither button shows.
    ConfigLeafViewer& command = viewer("format/launch/command");
    command.text_field()->setPlainText("x");
    QTest::mouseClick(command.revert_button(), Qt::LeftButton);
    EXPECT_TRUE(command.revert_button()->isHidden());
    EXPECT_TRUE(command.reset_button()->isHidden());
}

TEST_F(ConfigDialogTest, NewRowsTakeFreeNamesAtTheTopAndDeleteDropsTheFocusedRow) {
    open_dialog();
    show_tab("Variables");
    EXPECT_EQ(row_names(), (std::vector<std::string>{"old", "keep"}));
    // "old" renamed: its stored name is free for a new row, which shows the stored value.
    row(0).name_field().setPlainText("new1x");
    row(0).name_field().setPlainText("new2");
    EXPECT_FALSE(row(0).name_revert_button().isHidden());
    // Free names are judged by the rows as edited, not by the store: "new2" and "keep" are on
    // screen, so the first free name is "new1".
    dialog->add_new_variable();
    EXPECT_EQ(row_names(), (std::vector<std::string>{"new1", "new2", "keep"}));
    EXPECT_TRUE(row(0).value_field().hasFocus());
    EXPECT_EQ(row(0).value(), "");

    write_text(variables_path(), R"({"new3": "rating is 5"})");
    // Loading adds to the variables already held, so "old" and "keep" remain beside "new3", as the
    // last check of this test shows.
    variables.load(printers.normal, printers.warning, printers.error);
    // "new1" and "new2" are taken by rows, so this one becomes "new3". That name exists in the
    // store, so the row starts with its stored value and has nothing to revert.
    dialog->add_new_variable();
    EXPECT_EQ(row_names(), (std::vector<std::string>{"new3", "new1", "new2", "keep"}));
    EXPECT_EQ(row(0).value(), "rating is 5");
    EXPECT_TRUE(row(0).value_revert_button().isHidden());

    // Rows below move up; the grid follows the list.
    row(1).name_field().setFocus();
    // Deleting acts on the row that has the focus, so without this the next call could pass over
    // the row unnoticed.
    ASSERT_TRUE(row(1).has_focus());
    dialog->delete_focused_variable();
    EXPECT_EQ(row_names(), (std::vector<std::string>{"new3", "new2", "keep"}));
    auto* table = dialog->findChild<StyledFrame*>("variables_table");
    const auto* grid = static_cast<const QGridLayout*>(table->layout());
    // A row sits one grid row below its list index, so row(1) must now be in grid row 2, where the
    // deleted "new1" was.
    EXPECT_TRUE(grid->itemAtPosition(2, VariableEditor::NAME_COLUMN)->widget()->isAncestorOf(&row(1).name_field()));

    // Without a focused row nothing happens.
    dialog->debug_launch_check_box().setFocus();
    dialog->delete_focused_variable();
    EXPECT_EQ(row_names().size(), 3u);
    // Nothing is stored before Save.
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"old", "keep", "new3"}));
}

TEST_F(ConfigDialogTest, DeleteAndNewButtonsLeaveTheFocusInTheRow) {
    open_dialog();
    show_tab("Variables");
    std::vector<QPushButton*> buttons;
    // Searches only the second tab, and filters by text because the rows have buttons of their own
    // there.
    for (QPushButton* button : dialog->notebook().widget(1)->findChildren<QPushButton*>())
        if (button->text() == "Delete" || button->text() == "New") buttons.push_back(button);
    ASSERT_EQ(buttons.size(), 2u);
    // Delete looks for the focused row when it is clicked. A button that took the focus would take
    // it from that row first, and there would be nothing to delete.
    for (QPushButton* button : buttons) EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    row(1).value_field().setFocus();
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // The focus was in row(1), "keep", so only "old" is left.
    EXPECT_EQ(row_names(), (std::vector<std::string>{"old"}));
}

TEST_F(ConfigDialogTest, AfterDeleteNoKeyOrSecondPressDeletesAnotherVariable) {
    open_dialog();
    show_tab("Variables");
    dialog->add_new_variable();
    ASSERT_EQ(row_names(), (std::vector<std::string>{"new1", "old", "keep"}));
    QPushButton* delete_button = nullptr;
    for (QPushButton* button : dialog->notebook().widget(1)->findChildren<QPushButton*>())
        if (button->text() == "Delete") delete_button = button;
    ASSERT_NE(delete_button, nullptr);
    // "old" lies between two other rows, so focus passing to either neighbour after the delete
    // would be noticed.
    row(1).name_field().setFocus();
    QTest::mouseClick(delete_button, Qt::LeftButton);
    ASSERT_EQ(row_names(), (std::vector<std::string>{"new1", "keep"}));

    // The focus is on the list, in no row and on no button.
    QWidget* focused = dialog->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, dialog->findChild<QWidget*>("variables_scroll_area"));
    for (const auto& editor : dialog->variable_editors()) EXPECT_FALSE(editor->has_focus());
    EXPECT_EQ(qobject_cast<QPushButton*>(focused), nullptr);
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const KeyCase& c :
         {KeyCase{"Space", Qt::Key_Space, Qt::NoModifier}, KeyCase{"Return", Qt::Key_Return, Qt::NoModifier},
          KeyCase{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier}}) {
        // The key goes to the widget that has the focus, as a real key press would. Space could
        // press a focused button, and Return or Enter could trigger a dialog's default button.
        QTest::keyClick(dialog->focusWidget(), c.key, c.modifiers);
        // Without the flush a dialog closed by the key would still exist, and the check of the
        // pointer below would pass wrongly.
        flush_deleted_widgets();
        // Has to stop the test on failure, because row_names() goes through this pointer.
        ASSERT_TRUE(dialog) << c.name;
        EXPECT_EQ(row_names(), (std::vector<std::string>{"new1", "keep"})) << c.name;
        EXPECT_TRUE(dialog->isVisible()) << c.name;
    }
    // The second press finds the focus on the list and in no row, so it must delete nothing.
    QTest::mouseClick(delete_button, Qt::LeftButton);
    EXPECT_EQ(row_names(), (std::vector<std::string>{"new1", "keep"}));
    test_support::save_screenshot(*dialog, "config_variables_after_delete");
}

TEST_F(ConfigDialogTest, SaveWritesBothFilesFiresTheEventAndClosesWhenAllWentWell) {
    ConfigDialog& opened = open_dialog();
    viewer("format/colour").text_field()->setPlainText("blue");
    StyledOptionMenu& option = *viewer("format/launch/option").option_menu();
    option.setCurrentIndex(option.findText("none"));
    // row(0) is still "old" here. After the next line the same index means the new row, "new1",
    // which is the one that gets a value.
    row(0).name_field().setPlainText("renamed");
    opened.add_new_variable();
    row(0).value_field().setPlainText("tag is c");
    press_save();

    // Exactly one event for the whole save, although two variables differ from the store.
    EXPECT_EQ(variables_changed_count, 1);
    EXPECT_EQ(open_log(), nullptr);
    flush_deleted_widgets();
    EXPECT_EQ(dialog, nullptr);

    // A fresh object reads the file again, so the values compared come from disk and not from the
    // config the dialog changed.
    JsonConfigFile reloaded(config_path(), schema);
    reloaded.load(printers.normal, printers.warning, printers.error);
    EXPECT_EQ(schema.format.colour.fetch_value_or_default(reloaded), "blue");
    EXPECT_EQ(schema.format.launch.option.fetch_value_or_default(reloaded), "none");
    // The renamed variable's old name is gone from the file.
    EXPECT_EQ(read_text(variables_path()),
              "{\n    \"keep\": \"tag is b\",\n    \"new1\": \"tag is c\",\n    \"renamed\": \"tag is a\"\n}");
    EXPECT_FALSE(variables.try_retrieve("old"));
}

TEST_F(ConfigDialogTest, CancelLeavesFilesAndSettingsButDebugLaunchAppliesAtOnce) {
    const std::string config_before = read_text(config_path());
    const std::string variables_before = read_text(variables_path());
    // Taken by value on purpose. dictionary() returns a reference, and comparing through that
    // would compare the document with itself.
    const OrderedJson document_before = config.dictionary();
    open_dialog();
    viewer("format/colour").text_field()->setPlainText("blue");
    row(1).name_field().setPlainText("changed");
    dialog->add_new_variable();
    show_tab("Diagnostic");
    // Clicked before Cancel, to show at the end that cancelling does not undo it.
    QTest::mouseClick(&dialog->debug_launch_check_box(), Qt::LeftButton);
    EXPECT_TRUE(debug_launch.get());

    QPushButton* cancel = dialog->buttons_in_column(0).front();
    ASSERT_EQ(cancel->text(), "Cancel");
    QTest::mouseClick(cancel, Qt::LeftButton);
    flush_deleted_widgets();
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(config.dictionary(), document_before);
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"old", "keep"}));
    EXPECT_EQ(read_text(config_path()), config_before);
    EXPECT_EQ(read_text(variables_path()), variables_before);
    EXPECT_EQ(variables_changed_count, 0);
    EXPECT_TRUE(debug_launch.get());
}

TEST_F(ConfigDialogTest, DebugLaunchCheckBoxFollowsTheFlagBothWays) {
    // Set before opening, to check that the box starts from the flag. The later steps cover a
    // change of the flag and then a change of the box.
    debug_launch.set(true);
    open_dialog();
    EXPECT_TRUE(dialog->debug_launch_check_box().isChecked());
    debug_launch.set(false);
    EXPECT_FALSE(dialog->debug_launch_check_box().isChecked());
    // setChecked emits toggled but not clicked, so the flag follows only if the dialog reacts to
    // the change of state.
    dialog->debug_launch_check_box().setChecked(true);
    EXPECT_TRUE(debug_launch.get());
}

struct RefusedRowsCase {
    const char* label;
    // Rows are added in this order, each at the top, so the last one listed ends up first in the
    // dialog.
    std::vector<VariableRow> new_rows;
    // Only searched for within the log, and it includes the "Error: " prefix the log puts before
    // the message.
    std::string expected_error;
};

TEST_F(ConfigDialogTest, InvalidVariablesStoreNothingAndLeaveTheLogOpen) {
    const std::vector<RefusedRowsCase> cases{
        {"two empty new rows", {{"", ""}, {"", ""}}, "Error: Variable name '' occurs 2 times"},
        {"name with a space", {{"my var", "x"}}, "Error: Variable name 'my var' does not match pattern [\\w\\-\\+]+"},
        {"blank name with a value", {{"", "tag is x"}}, "Error: At least one variable has a blank name"},
        {"name of another row", {{"keep", "x"}}, "Error: Variable name 'keep' occurs 2 times"},
    };
    const std::string config_before = read_text(config_path());
    const std::string variables_before = read_text(variables_path());
    for (const RefusedRowsCase& c : cases) {
        open_dialog();
        // A valid edit in each case, to show that a bad variable row keeps the settings from being
        // stored too.
        viewer("format/colour").text_field()->setPlainText("blue");
        for (const VariableRow& new_row : c.new_rows) {
            dialog->add_new_variable();
            row(0).name_field().setPlainText(QString::fromStdString(new_row.name));
            row(0).value_field().setPlainText(QString::fromStdString(new_row.value));
        }
        press_save();
        LogDialog* log = open_log();
        ASSERT_NE(log, nullptr) << c.label;
        EXPECT_EQ(log->windowTitle(), "Save Configuration");
        EXPECT_NE(log_text(*log).find(c.expected_error), std::string::npos) << c.label << ": " << log_text(*log);
        // Neither file was started on, so the check of the rows comes before both saves.
        EXPECT_EQ(log_text(*log).find("Saving"), std::string::npos) << c.label;
        ASSERT_EQ(log->buttons_in_column(0).size(), 1u);
        EXPECT_TRUE(dialog->isVisible()) << c.label;
        EXPECT_EQ(variables_changed_count, 0) << c.label;
        EXPECT_EQ(schema.format.colour.fetch_value_or_default(config), "green") << c.label;
        EXPECT_EQ(read_text(config_path()), config_before) << c.label;
        EXPECT_EQ(read_text(variables_path()), variables_before) << c.label;
        // The log is modal over the dialog, so it goes first. The flush then removes both, so that
        // the next case cannot find this log when it looks for the active modal window.
        log->close();
        dialog->close();
        flush_deleted_widgets();
    }
}

TEST_F(ConfigDialogTest, ASingleEmptyNewRowIsDroppedOnSave) {
    open_dialog();
    dialog->add_new_variable();
    // A new row gets a free name, "new1" here, so the name has to be cleared to make the row
    // empty. Its value is empty from the start.
    row(0).name_field().setPlainText("");
    press_save();
    EXPECT_EQ(open_log(), nullptr);
    EXPECT_EQ(variables.get_list_of_names(), (std::vector<std::string>{"old", "keep"}));
    // The event fires although the set of variables is the same as before.
    EXPECT_EQ(variables_changed_count, 1);
}

TEST_F(ConfigDialogTest, AFailedSettingsSaveIsShownAndKeepsTheEditsInEffect) {
    // Spoils the file after the fixture has saved it. The second config object then fails to load
    // it, which makes its later save refuse to write.
    write_text(config_path(), "{not json");
    JsonConfigFile broken(config_path(), schema);
    broken.load(printers.normal, printers.warning, printers.error);
    dialog = ConfigDialog::open(&main_window, broken, schema, variables, variables_changed, debug_launch);
    ASSERT_NE(dialog, nullptr);
    // This reference is used again after the save, so it relies on the dialog keeping its row
    // viewers.
    ConfigLeafViewer& colour = viewer("format/colour");
    colour.text_field()->setPlainText("blue");
    press_save();

    LogDialog* log = open_log();
    ASSERT_NE(log, nullptr);
    EXPECT_NE(log_text(*log).find("Warning: Config not saved due to initial loading error"), std::string::npos);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(read_text(config_path()), "{not json");
    EXPECT_EQ(schema.format.colour.fetch_value_or_default(broken), "blue");
    // What is in effect now is what the row shows.
    EXPECT_TRUE(colour.revert_button()->isHidden());
    EXPECT_EQ(colour.text_field()->get_text(), "blue");
    // The variables were saved even though the config was not, so their event still fires.
    EXPECT_EQ(variables_changed_count, 1);
}

// Settings whose file cannot be written for a reason the file layer did not foresee.
class ThrowingConfig final : public IPersistentConfig {
public:
    explicit ThrowingConfig(OrderedJson document) : document_(std::move(document)) {}
    OrderedJson& dictionary() override { return document_; }
    [[nodiscard]] const OrderedJson& dictionary() const override { return document_; }
    // Loads nothing, so the dialog shows the document given to the constructor.
    void load(IPrinter&, IPrinter&, IPrinter&) override {}
    // Throws where a config would otherwise print an error, which leads the dialog down its path
    // for unexpected exceptions.
    void save(IPrinter&, IPrinter&, IPrinter&) override { throw std::runtime_error("disk on fire"); }
    bool try_purge(IPrinter&) override { return false; }

private:
    OrderedJson document_;
};

TEST_F(ConfigDialogTest, AnUnexpectedSaveFailureIsPromptedAndTheDialogKeepsTheEdits) {
    ThrowingConfig throwing(schema.default_value());
    dialog = ConfigDialog::open(&main_window, throwing, schema, variables, variables_changed, debug_launch);
    ASSERT_NE(dialog, nullptr);
    viewer("format/colour").text_field()->setPlainText("blue");
    press_save();

    // The prompt lies above the log, so it is the active modal window at first. Only after it is
    // closed and flushed away does open_log() find the log underneath.
    auto* prompt = qobject_cast<PromptDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->windowTitle(), "Save Error");
    bool detail_shown = false;
    // The exception's own text must be the whole content of one label in the prompt.
    for (const QLabel* label : prompt->findChildren<QLabel*>()) detail_shown |= label->text() == "disk on fire";
    EXPECT_TRUE(detail_shown);
    prompt->close();
    flush_deleted_widgets();

    LogDialog* log = open_log();
    ASSERT_NE(log, nullptr);
    EXPECT_NE(log_text(*log).find("Error: Unable to save: disk on fire"), std::string::npos);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(viewer("format/colour").text_field()->get_text(), "blue");
    // The exception comes from the config save, which runs before the variables are saved, so no
    // change is announced.
    EXPECT_EQ(variables_changed_count, 0);
}

}  // namespace
}  // namespace torvix
