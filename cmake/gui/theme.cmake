# Fonts, colours, named styles and their application to Qt widgets; the application icon and
# the fonts that come with the application.
torvix_gui_component(theme
  SOURCES
    client/view/gui/hex_colour.cpp
    client/view/gui/style_attribute.cpp
    client/view/gui/style_registry.cpp
    client/view/gui/plain_widget_style.cpp
    client/view/gui/theme_styles.cpp
    client/view/gui/theme_style_sheet.cpp
    client/view/gui/application_icon.cpp
    client/view/gui/application_fonts.cpp
    client/view/gui/arrow_image_files.cpp
    client/view/gui/panel_border.cpp
    client/view/gui/button_keys.cpp
    client/view/gui/option_menu_marks.cpp
    client/view/gui/theme.cpp)

torvix_gui_tests(theme
  SOURCES
    client/view/gui/hex_colour_test.cpp
    client/view/gui/style_registry_test.cpp
    client/view/gui/theme_styles_test.cpp
    client/view/gui/theme_test.cpp
    client/view/gui/application_icon_test.cpp
    client/view/gui/application_fonts_test.cpp
  LINKS torvix_gui_theme)
