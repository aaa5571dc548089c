# The update dialog: checking for updates, the plan's tables, the change-log renderer and the
# preparation that hands a restart to the entry. Built on the application's dialogs.
if(NOT TARGET torvix_gui_dialogs)
  message(STATUS "torvix_gui_update_dialog: no dialogs component yet, skipped")
  return()
endif()

torvix_gui_component(update_dialog
  SOURCES
    client/view/update_plan_rows.cpp
    client/view/gui/util/gui_thread_printer.cpp
    client/view/gui/dialogs/format_markdown_into_text.cpp
    client/view/gui/dialogs/file_analysis_table.cpp
    client/view/gui/dialogs/update_dialog_tables.cpp
    client/view/gui/dialogs/update_dialog.cpp
  LINKS torvix_gui_dialogs torvix_gui_widgets torvix_gui_theme torvix_desktop_support torvix_updater)

torvix_gui_tests(update_dialog
  SOURCES
    client/updater/updater_test_support.cpp
    client/view/update_test_site.cpp
    client/view/update_plan_rows_test.cpp
    client/view/gui/dialogs/format_markdown_into_text_test.cpp
    client/view/gui/dialogs/update_dialog_test.cpp
  LINKS torvix_gui_update_dialog OpenSSL::Crypto)
