# The main window: its shared values, layout, toolbar, browse and match-information panels,
# popup menus, copying, opening and the summary page.
torvix_gui_component(main_window
  SOURCES
    client/view/gui/tease_match_list.cpp
    client/view/gui/copy_formats.cpp
    client/view/gui/open_request.cpp
    client/view/gui/popup_menu_state.cpp
    client/view/gui/summary_page.cpp
    client/view/gui/keypad_key_mapper.cpp
    client/view/gui/main_window_shortcuts.cpp
    client/view/gui/panels/toolbar_panel.cpp
    client/view/gui/panels/browse_panel.cpp
    client/view/gui/panels/match_info_panel.cpp
    client/view/gui/main_window.cpp
    client/view/gui/main_window_dialogs.cpp
  LINKS torvix_gui_dialogs torvix_gui_widgets torvix_gui_theme torvix_gui_query_panel torvix_gui_card_list torvix_gui_table_list torvix_gui_text_matches torvix_gui_update_dialog torvix_gui_config_dialog torvix_gui_stats_dialog torvix_desktop_support torvix_output torvix_query)

torvix_gui_tests(main_window
  SOURCES
    client/view/gui/main_window_test_support.cpp
    client/view/gui/main_window_commands_test.cpp
    client/view/gui/main_window_test.cpp
    client/view/gui/main_window_keys_test.cpp
  LINKS torvix_gui_main_window)
