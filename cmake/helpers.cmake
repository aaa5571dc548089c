# Drops listed sources that do not exist yet (work in progress elsewhere in the tree), so one
# component's unfinished list never stops the others from configuring.
function(torvix_existing_sources out_var)
  set(existing)
  foreach(source IN LISTS ARGN)
    if(EXISTS ${source})
      list(APPEND existing ${source})
    else()
      message(WARNING "Skipping missing source ${source}")
    endif()
  endforeach()
  set(${out_var} ${existing} PARENT_SCOPE)
endfunction()

# torvix_component(NAME SOURCES ... [LINKS ...])
#   A static library torvix_NAME built from sources under src/, linked into torvix_core.
function(torvix_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/)
  torvix_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(torvix_${name} STATIC ${ARG_SOURCES})
  target_include_directories(torvix_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(torvix_${name} PUBLIC ${ARG_LINKS})
  target_link_libraries(torvix_core INTERFACE torvix_${name})
endfunction()

# torvix_tests(NAME [POSIX_ONLY] SOURCES ... [POSIX_SOURCES ...] [WINDOWS_SOURCES ...] [LINKS ...])
#   A GoogleTest executable torvix_tests_NAME from sources under tests/, registered with CTest.
#   The programs a test starts keep their catalogue snapshots in the build tree, not the user's cache.
function(torvix_tests name)
  if(NOT TORVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "POSIX_ONLY" "" "SOURCES;POSIX_SOURCES;WINDOWS_SOURCES;LINKS" ${ARGN})
  # Whole programs whose test support (servers, child processes, modes) is POSIX's.
  if(ARG_POSIX_ONLY AND WIN32)
    return()
  endif()
  # Tests of POSIX behaviour (modes, links, FIFOs, signals) and of the Windows side of the
  # platform seam each build where they apply.
  if(WIN32)
    list(APPEND ARG_SOURCES ${ARG_WINDOWS_SOURCES})
  else()
    list(APPEND ARG_SOURCES ${ARG_POSIX_SOURCES})
  endif()
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  torvix_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(torvix_tests_${name} ${ARG_SOURCES})
  target_include_directories(torvix_tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(torvix_tests_${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(torvix_tests_${name} PRIVATE
    TORVIX_TEST_DATA_DIR="${TORVIX_TEST_PATH_PREFIX}${CMAKE_SOURCE_DIR}/tests/data"
    TORVIX_BINARY_DIR="${TORVIX_TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}")
  if(CMAKE_CROSSCOMPILING)
    # Under an emulator every process start costs a second: each program runs once, whole.
    include(${CMAKE_SOURCE_DIR}/tests/windows_pending_tests.cmake)
    set(filter)
    if(TORVIX_WINDOWS_PENDING_TESTS_${name})
      list(JOIN TORVIX_WINDOWS_PENDING_TESTS_${name} ":" pending)
      set(filter "--gtest_filter=-${pending}")
    endif()
    if(NOT name IN_LIST TORVIX_WINDOWS_PENDING_PROGRAMS)
      add_test(NAME torvix_tests_${name} COMMAND torvix_tests_${name} --gtest_brief=1 ${filter})
    endif()
    if(TEST torvix_tests_${name})
      set_tests_properties(torvix_tests_${name} PROPERTIES ENVIRONMENT
        "XDG_CACHE_HOME=${TORVIX_TEST_PATH_PREFIX}${CMAKE_BINARY_DIR}/xdg-cache;WINEDEBUG=-all")
    endif()
  else()
    gtest_discover_tests(torvix_tests_${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
      PROPERTIES ENVIRONMENT
        "XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/xdg-cache;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  endif()
endfunction()
