# Text, canvas and frame widgets, drawn items, busy cursor and the binding of datums to Qt.
torvix_gui_component(widgets
  SOURCES
    client/view/gui/util/deferred_restyle.cpp
    client/view/gui/util/text_filling.cpp
    client/view/gui/util/resize_image_to_fit.cpp
    client/view/gui/util/wait_cursor.cpp
    client/view/gui/util/datum_bool_variable_binding.cpp
    client/view/gui/widgets/text_metrics.cpp
    client/view/gui/widgets/lazy_text_layout.cpp
    client/view/gui/widgets/styled_text.cpp
    client/view/gui/widgets/text_ex.cpp
    client/view/gui/widgets/wrapped_text.cpp
    client/view/gui/widgets/wrapping_label.cpp
    client/view/gui/widgets/log_text.cpp
    client/view/gui/widgets/styled_frame.cpp
    client/view/gui/widgets/styled_canvas.cpp
    client/view/gui/widgets/styled_option_menu.cpp
    client/view/gui/widgets/scrollable_wheel.cpp
    client/view/gui/widgets/focus_mark.cpp
    client/view/gui/widgets/wrapping_check_box.cpp
    client/view/gui/widgets/option_flow_layout.cpp
    client/view/gui/widgets/list_keys.cpp
    client/view/gui/widgets/scrollable_canvas.cpp
    client/view/gui/widgets/scrollable_frame.cpp
    client/view/gui/widgets/canvas_plain_text.cpp
    client/view/gui/widgets/canvas_sequence_text.cpp
    client/view/gui/widgets/canvas_styled_text.cpp
    client/view/gui/widgets/canvas_rectangle.cpp
  LINKS torvix_gui_theme torvix_view_model torvix_output torvix_query)

torvix_gui_tests(widgets
  SOURCES
    client/view/gui/widgets/text_widgets_test.cpp
    client/view/gui/widgets/log_text_test.cpp
    client/view/gui/widgets/canvas_items_test.cpp
    client/view/gui/widgets/lazy_text_layout_test.cpp
    client/view/gui/widgets/scrolling_test.cpp
    client/view/gui/widgets/list_keys_test.cpp
    client/view/gui/widgets/option_row_test.cpp
    client/view/gui/widgets/styled_containers_test.cpp
    client/view/gui/util/text_filling_test.cpp
    client/view/gui/util/view_utilities_test.cpp
  LINKS torvix_gui_widgets)
