# The statistics dialog: the catalogue's summary figures in tabs of tables.
torvix_gui_component(stats_dialog
  SOURCES
    client/view/gui/dialogs/stats_tables.cpp
    client/view/gui/dialogs/stats_dialog.cpp
  LINKS torvix_gui_dialogs torvix_gui_widgets torvix_gui_theme torvix_desktop_support)

torvix_gui_tests(stats_dialog
  SOURCES
    client/view/gui/dialogs/stats_tables_test.cpp
    client/view/gui/dialogs/stats_dialog_test.cpp
  LINKS torvix_gui_stats_dialog)
