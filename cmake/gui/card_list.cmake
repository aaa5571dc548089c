# The card list: one card per result with thumbnail, texts, icons and highlights, made only for
# the rows in view.
torvix_gui_component(card_list
  SOURCES
    client/view/gui/panels/tease_card_geometry.cpp
    client/view/gui/panels/card_thumbnail_cache.cpp
    client/view/gui/panels/tease_card_images.cpp
    client/view/gui/panels/summary_text_pool.cpp
    client/view/gui/panels/tease_card_panel.cpp
    client/view/gui/panels/tease_card_list_panel.cpp
  LINKS torvix_gui_widgets torvix_gui_graphics torvix_gui_theme torvix_query)

torvix_gui_tests(card_list
  SOURCES
    client/view/gui/panels/card_list_test_support.cpp
    client/view/gui/panels/tease_card_geometry_test.cpp
    client/view/gui/panels/tease_card_panel_test.cpp
    client/view/gui/panels/tease_card_list_panel_test.cpp
  LINKS torvix_gui_card_list)
