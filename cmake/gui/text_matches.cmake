# The text-matches panel: the pages of the selected match, highlighted and optionally abbreviated.
torvix_gui_component(text_matches
  SOURCES
    client/view/gui/panels/page_text_panel.cpp
    client/view/gui/panels/text_matches_panel.cpp
  LINKS torvix_gui_widgets torvix_gui_theme torvix_query)

torvix_gui_tests(text_matches
  SOURCES
    client/view/gui/panels/page_text_panel_test.cpp
    client/view/gui/panels/text_matches_panel_test.cpp
    client/view/gui/panels/text_matches_panel_screenshot_test.cpp
  LINKS torvix_gui_text_matches torvix_catalogue torvix_query_language torvix_mkcatalogue)
