# What the desktop views compute without a widget: observable values, text positions, pixel
# geometry and image fitting.
torvix_component(view_model
  SOURCES
    client/view/gui/util/datum.cpp
    client/view/gui/util/text_index.cpp
    client/view/gui/util/visible_text.cpp
    common/view/gui/geometry.cpp
    common/view/gui/image_fit.cpp
    common/view/gui/sequence_text_layout.cpp
  LINKS torvix_foundation)

torvix_tests(view_model
  SOURCES
    client/view/gui/util/datum_test.cpp
    client/view/gui/util/text_index_test.cpp
    client/view/gui/util/visible_text_test.cpp
    common/view/gui/geometry_test.cpp
    common/view/gui/image_fit_test.cpp
    common/view/gui/sequence_text_layout_test.cpp
  LINKS torvix_view_model)
