# Shared helpers, printers, progress reporting, platform, command line and start-up phase.
torvix_component(foundation
  SOURCES
    common/util/string_builder.cpp
    common/util/utf8.cpp
    common/util/number_text.cpp
    common/util/json_text.cpp
    common/util/iso_date.cpp
    common/util/regular_file_reader.cpp
    common/util/file_io.cpp
    common/types/number_parsing.cpp
    common/output/print/capturing_printer.cpp
    common/output/print/file_printer.cpp
    common/output/print/prefixing_printer.cpp
    common/system/platform.cpp
    common/system/process.cpp
    common/system/temporary_file.cpp
    common/system/file_lock.cpp
    common/system/user_cache_directory.cpp
    common/output/print/print_timed_activity.cpp
    client/view/console_progress_display.cpp
    client/startup/command_line.cpp
    client/startup/startup.cpp
  LINKS PkgConfig::UTF8PROC Threads::Threads nlohmann_json::nlohmann_json)

torvix_tests(foundation
  SOURCES
    common/util/string_builder_test.cpp
    common/util/utf8_test.cpp
    common/util/enum_names_test.cpp
    common/util/number_text_test.cpp
    common/util/ref_test.cpp
    common/util/file_io_test.cpp
    common/util/json_text_test.cpp
    common/util/iso_date_test.cpp
    common/util/insertion_ordered_map_test.cpp
    common/types/number_parsing_test.cpp
    common/output/print/printers_test.cpp
    common/system/platform_test.cpp
    common/system/temporary_file_test.cpp
    common/system/file_lock_test.cpp
    common/system/user_cache_directory_test.cpp
    common/output/print/print_timed_activity_test.cpp
    client/view/progress_display_test.cpp
    client/startup/command_line_test.cpp
    client/startup/startup_test.cpp
  LINKS torvix_foundation torvix_updater)
