# Tease records, the tease and thumbnail data-file loaders, and the sample catalogue tools.
torvix_component(catalogue
  SOURCES
    client/database/tease.cpp
    client/database/tease_property.cpp
    client/database/json_string.cpp
    client/database/json_node.cpp
    client/database/json_node_reader.cpp
    client/database/metadata_getter.cpp
    client/database/tease_decoder.cpp
    client/database/padded_buffer.cpp
    client/database/unpack_plan.cpp
    client/database/xz_decompressor.cpp
    client/database/json_database_document.cpp
    client/database/database_member_id.cpp
    client/database/tease_assembly.cpp
    client/database/streaming_xz_decompressor.cpp
    client/database/streaming_tease_assembler.cpp
    client/database/tease_database_loader.cpp
    client/database/thumbnail_database.cpp
    client/database/whole_file_reader.cpp
    client/database/file_identity.cpp
    client/database/tease_record_codec.cpp
    client/database/catalogue_snapshot_file.cpp
    client/database/catalogue_snapshot_writer.cpp
    client/database/catalogue_snapshot_loader.cpp
    common/util/tease_urls.cpp
  LINKS torvix_foundation PkgConfig::SIMDJSON PkgConfig::LZMA PkgConfig::LZ4 PkgConfig::XXHASH Threads::Threads)

torvix_tests(catalogue
  SOURCES
    client/database/tease_property_test.cpp
    client/database/tease_decoder_test.cpp
    client/database/tease_page_list_test.cpp
    client/database/overlapped_tease_load_test.cpp
    client/database/json_string_test.cpp
    client/database/xz_decompressor_test.cpp
    common/util/tease_urls_test.cpp
    tools/mkcatalogue/catalogue_generator_test.cpp
    tools/mkcatalogue/mkcatalogue_command_line_test.cpp
  POSIX_SOURCES
    client/database/tease_database_loader_test.cpp
    client/database/catalogue_snapshot_file_test.cpp
    client/database/catalogue_snapshot_loader_test.cpp
    client/database/thumbnail_database_test.cpp
  LINKS torvix_catalogue torvix_mkcatalogue PkgConfig::LZMA PkgConfig::SIMDJSON)

# The sample catalogue generator (also the source of every benchmark's data).
# Tool code, kept out of torvix_core.
add_library(torvix_mkcatalogue STATIC
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/sample_text_maker.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/thumbnail_image_maker.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/xz_compressor.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/json_text_writer.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/catalogue_generator.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/mkcatalogue/mkcatalogue_command_line.cpp)
target_link_libraries(torvix_mkcatalogue PUBLIC torvix_catalogue PkgConfig::LZMA JPEG::JPEG PNG::PNG)

add_executable(torvix-mkcatalogue ${CMAKE_SOURCE_DIR}/apps/torvix_mkcatalogue.cpp)
target_link_libraries(torvix-mkcatalogue PRIVATE torvix_mkcatalogue)

# The benchmarks measure processes the POSIX way (resource usage, child processes); the
# Windows build leaves them out.
if(NOT WIN32)
  # The timing helpers every torvix-bench mode reports with.
  add_library(torvix_bench_timing STATIC ${CMAKE_SOURCE_DIR}/src/tools/bench/bench_timing.cpp)
  target_include_directories(torvix_bench_timing PUBLIC ${CMAKE_SOURCE_DIR}/src)

  add_executable(torvix-bench ${CMAKE_SOURCE_DIR}/apps/torvix_bench.cpp)
  target_link_libraries(torvix-bench PRIVATE torvix_catalogue torvix_query torvix_query_language torvix_allocator
                                             torvix_bench_timing)
endif()
