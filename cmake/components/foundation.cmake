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
    ${TORVIX_SYSTEM_PRIVATE_SOURCES}
    ${TORVIX_SYSTEM_DIR}/native_file.cpp
    ${TORVIX_SYSTEM_DIR}/file_system.cpp
    ${TORVIX_SYSTEM_DIR}/directory_lock.cpp
    ${TORVIX_SYSTEM_DIR}/memory_pages.cpp
    ${TORVIX_SYSTEM_DIR}/local_time.cpp
    ${TORVIX_SYSTEM_DIR}/console.cpp
    ${TORVIX_SYSTEM_DIR}/process.cpp
    ${TORVIX_SYSTEM_DIR}/processor_budget.cpp
    common/system/suffixed_files.cpp
    common/system/temporary_file.cpp
    common/system/file_lock.cpp
    common/system/processor_budget.cpp
    ${TORVIX_SYSTEM_DIR}/user_cache_directory.cpp
    common/output/print/print_timed_activity.cpp
    client/view/console_progress_display.cpp
    client/startup/command_line.cpp
    client/startup/startup.cpp
  LINKS PkgConfig::UTF8PROC Threads::Threads nlohmann_json::nlohmann_json ${TORVIX_SYSTEM_LINKS})

torvix_tests(foundation
  SOURCES
    common/util/string_builder_test.cpp
    common/util/utf8_test.cpp
    common/util/enum_names_test.cpp
    common/util/number_text_test.cpp
    common/util/ref_test.cpp
    common/util/json_text_test.cpp
    common/util/iso_date_test.cpp
    common/util/insertion_ordered_map_test.cpp
    common/types/number_parsing_test.cpp
    common/output/print/printers_test.cpp
    common/system/platform_test.cpp
    common/output/print/print_timed_activity_test.cpp
    client/view/progress_display_test.cpp
    client/startup/command_line_test.cpp
    common/system/set_aside_files_test.cpp
  POSIX_SOURCES
    common/system/processor_budget_test.cpp
    common/system/user_cache_directory_test.cpp
    common/util/file_io_test.cpp
    common/system/temporary_file_test.cpp
    common/system/file_lock_test.cpp
    client/startup/startup_test.cpp
  WINDOWS_SOURCES
    common/system/windows/windows_seam_test.cpp
  LINKS torvix_foundation torvix_updater)

# The program the Windows seam tests start and watch.
if(TORVIX_BUILD_TESTS AND WIN32)
  add_executable(torvix_test_argument_echo ${CMAKE_SOURCE_DIR}/tests/common/system/windows/argument_echo_main.cpp)
  target_link_libraries(torvix_test_argument_echo PRIVATE torvix_foundation)
  add_dependencies(torvix_tests_foundation torvix_test_argument_echo)
  target_compile_definitions(torvix_tests_foundation PRIVATE
    TORVIX_ARGUMENT_ECHO="${TORVIX_TEST_PATH_PREFIX}$<TARGET_FILE:torvix_test_argument_echo>")
endif()
