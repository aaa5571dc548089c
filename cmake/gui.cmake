# The desktop GUI: torvix_gui gathers Qt component libraries declared one per file under
# cmake/gui/, above torvix_core, which never links Qt.
find_package(Qt6 6.4 REQUIRED COMPONENTS Widgets Test)

add_library(torvix_gui INTERFACE)
target_link_libraries(torvix_gui INTERFACE torvix_core Qt6::Widgets)

# torvix_gui_component(NAME SOURCES ... [LINKS ...])
#   A static library torvix_gui_NAME (moc on) from sources under src/, linked into torvix_gui.
function(torvix_gui_component name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/src/)
  torvix_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_library(torvix_gui_${name} STATIC ${ARG_SOURCES})
  # moc needs only Qt's headers: without ORIGIN_DEPENDS it need not wait for the whole core.
  set_target_properties(torvix_gui_${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(torvix_gui_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(torvix_gui_${name} PUBLIC torvix_core Qt6::Widgets ${ARG_LINKS})
  target_link_libraries(torvix_gui INTERFACE torvix_gui_${name})
endfunction()

# torvix_gui_tests(NAME SOURCES ... [LINKS ...])
#   A GoogleTest executable torvix_tests_gui_NAME with a QApplication on the offscreen platform.
function(torvix_gui_tests name)
  if(NOT TORVIX_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  torvix_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(torvix_tests_gui_${name} ${ARG_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/gui_test_main.cpp)
  set_target_properties(torvix_tests_gui_${name} PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(torvix_tests_gui_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(torvix_tests_gui_${name} PRIVATE ${ARG_LINKS} Qt6::Widgets Qt6::Test
    GTest::gtest GTest::gmock)
  target_compile_definitions(torvix_tests_gui_${name} PRIVATE
    TORVIX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    TORVIX_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(torvix_tests_gui_${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/xdg-cache;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endfunction()

# Qt wants a private runtime directory; the tests get one in the build tree.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/xdg-runtime)
file(CHMOD ${CMAKE_BINARY_DIR}/xdg-runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(GLOB gui_component_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/gui/*.cmake)
list(SORT gui_component_files)
foreach(gui_component_file IN LISTS gui_component_files)
  include(${gui_component_file})
endforeach()
