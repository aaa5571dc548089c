# Qt-free pieces of the desktop windows: catalogue statistics, the change-log markup reader and
# the machine facts of the about window.
torvix_component(desktop_support
  SOURCES
    client/util/database_stats.cpp
    client/util/markdown_parser.cpp
    common/system/system_info.cpp
  LINKS torvix_foundation torvix_catalogue)

torvix_tests(desktop_support
  SOURCES
    client/util/database_stats_test.cpp
    client/util/markdown_parser_test.cpp
    common/system/system_info_test.cpp
  LINKS torvix_desktop_support)
