# torvix_component(NAME SOURCES ... [LINKS ...])
#   A static library torvix_NAME built from sources under src/, linked into torvix_core.
function(torvix_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/)
  add_library(torvix_${name} STATIC ${ARG_SOURCES})
  target_include_directories(torvix_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(torvix_${name} PUBLIC ${ARG_LINKS})
  target_link_libraries(torvix_core INTERFACE torvix_${name})
endfunction()

# torvix_tests(NAME SOURCES ... [LINKS ...])
#   A GoogleTest executable torvix_tests_NAME from sources under tests/, registered with CTest.
function(torvix_tests name)
  if(NOT TORVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  add_executable(torvix_tests_${name} ${ARG_SOURCES})
  target_include_directories(torvix_tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(torvix_tests_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(torvix_tests_${name} PRIVATE
    TORVIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TORVIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(torvix_tests_${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()
