# torvix-gallery: every generated picture, the application icon and the styled widgets as PNGs.
torvix_gui_component(gallery
  SOURCES
    tools/gallery/gallery.cpp
  LINKS torvix_gui_graphics torvix_gui_theme torvix_gui_widgets)

if(TARGET torvix_gui_gallery)
  add_executable(torvix-gallery ${CMAKE_SOURCE_DIR}/apps/torvix_gallery.cpp)
  target_link_libraries(torvix-gallery PRIVATE torvix_gui_gallery)
endif()

torvix_gui_tests(gallery
  SOURCES
    tools/gallery/gallery_test.cpp
  LINKS torvix_gui_gallery)
