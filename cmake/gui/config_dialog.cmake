# The configuration dialog: settings rows generated from the schema, the user variables and the
# diagnostic switches of this run.
# This file is read before dialogs.cmake (name order); links by name resolve at generation, so
# only the presence of the dialogs' sources matters.
if(NOT EXISTS ${CMAKE_SOURCE_DIR}/src/client/view/gui/dialogs/modal_dialog.cpp)
  message(STATUS "torvix_gui_config_dialog: no dialogs component, skipped")
  return()
endif()

torvix_gui_component(config_dialog
  SOURCES
    client/view/gui/dialogs/config_dialog_save.cpp
    client/view/gui/dialogs/config_leaf_viewer.cpp
    client/view/gui/dialogs/variable_editor.cpp
    client/view/gui/dialogs/config_dialog.cpp
  LINKS torvix_gui_dialogs torvix_gui_widgets torvix_gui_theme)

torvix_gui_tests(config_dialog
  SOURCES
    client/view/gui/dialogs/config_dialog_save_test.cpp
    client/view/gui/dialogs/config_dialog_test.cpp
  LINKS torvix_gui_config_dialog)
