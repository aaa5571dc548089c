# Qt-free pieces of the desktop windows: catalogue statistics, the change-log markup reader and
# the machine facts of the about window, the texts of the match-information panel and the copy of
# the start-up log on the standard error.
torvix_component(desktop_support
  SOURCES
    client/util/database_stats.cpp
    client/util/markdown_parser.cpp
    common/system/system_info.cpp
    ${TORVIX_SYSTEM_DIR}/system_info.cpp
    client/view/match_info_text.cpp
    client/view/about_rows.cpp
    client/view/tee_progress_display.cpp
  LINKS torvix_foundation torvix_catalogue torvix_manifest)

torvix_tests(desktop_support
  SOURCES
    client/util/database_stats_test.cpp
    client/util/markdown_parser_test.cpp
    common/system/system_info_test.cpp
    client/view/match_info_text_test.cpp
    client/view/about_rows_test.cpp
    client/view/tee_progress_display_test.cpp
  LINKS torvix_desktop_support)
