# Fuzz targets under fuzz/, one source each defining LLVMFuzzerTestOneInput. With TORVIX_FUZZ
# (a clang build) each links the libFuzzer engine; in the ordinary test build each links a
# small replay driver instead and replays its saved inputs as a CTest test, so the targets keep
# building and every saved input keeps passing without a second compiler. Fuzzing runs on POSIX
# systems only.
if(WIN32)
  return()
endif()
set(TORVIX_FUZZ_DIR ${CMAKE_SOURCE_DIR}/fuzz)
set(TORVIX_FUZZ_TARGETS
    tease_database thumbnail_database settings variables query
    update_directory version_manifest local_manifest update_sequence
    catalogue_snapshot parallel_query query_suggester)

if(NOT TORVIX_FUZZ AND NOT TORVIX_BUILD_TESTS)
  return()
endif()

add_library(torvix_fuzz_support STATIC
  ${TORVIX_FUZZ_DIR}/support/fuzz_scratch_directory.cpp
  ${TORVIX_FUZZ_DIR}/support/fuzz_progress_display.cpp
  ${TORVIX_FUZZ_DIR}/support/fuzz_xz.cpp
  ${TORVIX_FUZZ_DIR}/support/fuzz_update_fixture.cpp)
target_include_directories(torvix_fuzz_support PUBLIC ${TORVIX_FUZZ_DIR})
target_link_libraries(torvix_fuzz_support PUBLIC torvix_foundation torvix_updater PkgConfig::LZMA)

# A small catalogue in memory and writing matches in every format, for the search targets.
add_library(torvix_fuzz_catalogue STATIC ${TORVIX_FUZZ_DIR}/support/fuzz_catalogue.cpp)
target_link_libraries(torvix_fuzz_catalogue PUBLIC torvix_fuzz_support torvix_cli)

set(torvix_fuzz_links_tease_database torvix_catalogue)
set(torvix_fuzz_links_thumbnail_database torvix_catalogue)
set(torvix_fuzz_links_settings torvix_config)
set(torvix_fuzz_links_variables torvix_query_language torvix_cli)
set(torvix_fuzz_links_query torvix_fuzz_catalogue)
set(torvix_fuzz_links_catalogue_snapshot torvix_fuzz_catalogue)
set(torvix_fuzz_links_parallel_query torvix_fuzz_catalogue)
set(torvix_fuzz_links_query_suggester torvix_fuzz_catalogue)
set(torvix_fuzz_links_update_directory torvix_updater)
set(torvix_fuzz_links_version_manifest torvix_updater)
set(torvix_fuzz_links_local_manifest torvix_dataset torvix_updater)
set(torvix_fuzz_links_update_sequence torvix_updater)

if(NOT TORVIX_FUZZ)
  add_library(torvix_fuzz_replay STATIC ${TORVIX_FUZZ_DIR}/replay_main.cpp)
  target_link_libraries(torvix_fuzz_replay PUBLIC Threads::Threads)
endif()

foreach(name IN LISTS TORVIX_FUZZ_TARGETS)
  set(target torvix_fuzz_${name})
  add_executable(${target} ${TORVIX_FUZZ_DIR}/${name}_fuzz.cpp)
  target_link_libraries(${target} PRIVATE torvix_fuzz_support ${torvix_fuzz_links_${name}})
  if(TORVIX_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${target} PRIVATE torvix_fuzz_replay)
    add_test(NAME fuzz_replay_${name}
             COMMAND ${target} --timeout=10 --rss-limit-mb=2048
                     ${TORVIX_FUZZ_DIR}/corpus/${name} ${TORVIX_FUZZ_DIR}/regressions/${name})
    set_tests_properties(fuzz_replay_${name} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endforeach()
