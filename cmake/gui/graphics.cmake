# Turtle-graphics outlines and the pictures drawn from them at run time.
torvix_gui_component(graphics
  SOURCES
    client/view/gui/graphics/turtle.cpp
    client/view/gui/graphics/picture_canvas.cpp
    client/view/gui/graphics/rating_image_generator.cpp
    client/view/gui/graphics/unknown_author_image_generator.cpp
    client/view/gui/graphics/cross_image_generator.cpp
    client/view/gui/graphics/status_image_generator.cpp
    client/view/gui/graphics/trophy_image_generator.cpp
    client/view/gui/graphics/feather_image_generator.cpp
    client/view/gui/graphics/flash_image_generator.cpp
    client/view/gui/graphics/audio_image_generator.cpp
    client/view/gui/graphics/book_image_generator.cpp
    client/view/gui/graphics/input_invalid_image_generator.cpp
    client/view/gui/graphics/input_valid_image_generator.cpp
    client/view/gui/graphics/warning_image_generator.cpp
    client/view/gui/graphics/render_images.cpp
  LINKS torvix_gui_theme torvix_view_model)

torvix_gui_tests(graphics
  SOURCES
    client/view/gui/graphics/turtle_test.cpp
    client/view/gui/graphics/render_images_test.cpp
  LINKS torvix_gui_graphics)
