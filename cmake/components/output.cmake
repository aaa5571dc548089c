# Output: the plain, ANSI, BBCode and HTML formatters, the HTML summary page and result sorting.
torvix_component(output
  SOURCES
    client/output/ellipsis.cpp
    client/output/iterate_through_lines.cpp
    client/output/formatter_factory.cpp
    client/output/text_markup.cpp
    client/output/line_formatter.cpp
    client/output/plain_formatter.cpp
    client/output/ansi_formatter.cpp
    client/output/bbcode_formatter.cpp
    client/output/html_text.cpp
    client/output/html_formatter.cpp
    client/output/html_file_writer.cpp
    client/output/style_sheet_location.cpp
    client/output/terminal_text.cpp
    client/output/control_showing_printer.cpp
    client/output/csv_results.cpp
    client/util/sort_keys.cpp
    client/util/tease_match_sorter.cpp
  LINKS torvix_foundation torvix_catalogue torvix_query torvix_config)

# Data-set loading: manifest, settings, variables, teases and thumbnails at start-up.
torvix_component(dataset
  SOURCES
    client/startup/dataset.cpp
  LINKS torvix_foundation torvix_catalogue torvix_config torvix_query_language torvix_manifest)

# The headless search tool: load the catalogue, run a query, print the results.
# Tool code, kept out of torvix_core.
torvix_existing_sources(cli_sources
  ${CMAKE_SOURCE_DIR}/src/tools/cli/cli_options.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/cli/query_check.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/cli/catalogue_load_watch.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/cli/cli_search.cpp)
if(cli_sources)
  add_library(torvix_cli STATIC ${cli_sources})
  target_link_libraries(torvix_cli PUBLIC torvix_output torvix_dataset torvix_query)
  add_executable(torvix-cli ${CMAKE_SOURCE_DIR}/apps/torvix_cli.cpp)
  target_link_libraries(torvix-cli PRIVATE torvix_cli torvix_allocator)
  set(cli_test_links torvix_cli)
endif()

torvix_tests(output
  SOURCES
    client/output/ellipsis_test.cpp
    client/output/formatter_factory_test.cpp
    client/output/plain_formatter_test.cpp
    client/output/ansi_formatter_test.cpp
    client/output/bbcode_formatter_test.cpp
    client/output/html_formatter_test.cpp
    client/output/html_file_writer_test.cpp
    client/output/terminal_text_test.cpp
    client/output/csv_results_test.cpp
    client/util/sort_keys_test.cpp
    client/util/tease_match_sorter_test.cpp
    tools/cli/cli_options_test.cpp
  POSIX_SOURCES
    client/startup/dataset_test.cpp
    tools/cli/torvix_cli_test.cpp
  LINKS torvix_output torvix_dataset ${cli_test_links} torvix_mkcatalogue)
if(TARGET torvix_tests_output AND TARGET torvix-cli)
  # The end-to-end tests run the built tool.
  add_dependencies(torvix_tests_output torvix-cli)
  # and install it, to see it find its resources from an installed tree.
  target_compile_definitions(torvix_tests_output PRIVATE TORVIX_CMAKE_COMMAND="${CMAKE_COMMAND}"
    TORVIX_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
