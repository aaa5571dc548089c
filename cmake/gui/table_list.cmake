# The table list: the result as sortable rows with chosen columns, drawn only where in view.
torvix_gui_component(table_list
  SOURCES
    client/view/gui/panels/table_list_columns.cpp
    client/view/gui/panels/table_column_layout.cpp
    client/view/gui/panels/table_list_geometry.cpp
    client/view/gui/panels/table_list_painter.cpp
    client/view/gui/panels/table_list_model.cpp
    client/view/gui/panels/table_list_header.cpp
    client/view/gui/panels/table_list_view.cpp
    client/view/gui/panels/table_list_panel.cpp
  LINKS torvix_gui_widgets torvix_gui_graphics torvix_gui_theme torvix_gui_dialogs torvix_view_model torvix_output
        torvix_query)

torvix_gui_tests(table_list
  SOURCES
    client/view/gui/panels/table_list_columns_test.cpp
    client/view/gui/panels/table_list_panel_test.cpp
  LINKS torvix_gui_table_list)
