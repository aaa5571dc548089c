# The query strip: live validation, marks, completion, history and running a query.
# It runs queries under the application's dialogs and is built once they are.
if(NOT TARGET torvix_gui_dialogs)
  message(STATUS "torvix_gui_query_panel: no dialogs component yet, skipped")
  return()
endif()

torvix_gui_component(query_panel
  SOURCES
    client/view/gui/panels/query_validation.cpp
    client/view/gui/panels/query_history.cpp
    client/view/gui/panels/query_marks.cpp
    client/view/gui/panels/visible_formats.cpp
    client/view/gui/panels/expansion_text.cpp
    client/view/gui/panels/query_entry.cpp
    client/view/gui/panels/query_run_dialogs.cpp
    client/view/gui/panels/stoppable_query_progress_dialog.cpp
    client/view/gui/panels/background_query_run.cpp
    client/view/gui/panels/raw_query_panel.cpp
  LINKS torvix_gui_widgets torvix_gui_graphics torvix_gui_dialogs torvix_query torvix_output)

torvix_gui_tests(query_panel
  SOURCES
    client/view/gui/panels/query_validation_test.cpp
    client/view/gui/panels/query_history_test.cpp
    client/view/gui/panels/raw_query_panel_test.cpp
    client/view/gui/panels/query_entry_test.cpp
    client/view/gui/panels/expansion_text_test.cpp
    client/view/gui/panels/visible_formats_test.cpp
  LINKS torvix_gui_query_panel)
