# The gui mode of torvix-bench: the main window on a catalogue, painted and scrolled offscreen.
# Linked into torvix-bench only (not into the torvix_gui umbrella); torvix-bench itself is
# declared with the core, and the libraries named here may be declared later.
if(TARGET torvix-bench)
  add_library(torvix_gui_bench STATIC
    ${CMAKE_SOURCE_DIR}/src/tools/bench/gui_bench.cpp
    ${CMAKE_SOURCE_DIR}/src/tools/bench/gui_bench_steps.cpp
    ${CMAKE_SOURCE_DIR}/src/tools/bench/hostile_data_bench.cpp
    ${CMAKE_SOURCE_DIR}/src/tools/bench/query_panel_bench.cpp)
  set_target_properties(torvix_gui_bench PROPERTIES AUTOMOC ON AUTOGEN_ORIGIN_DEPENDS OFF)
  target_include_directories(torvix_gui_bench PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(torvix_gui_bench PUBLIC torvix_gui_main_window torvix_gui_theme torvix_dataset torvix_bench_timing
    Qt6::Widgets)

  target_link_libraries(torvix-bench PRIVATE torvix_gui_bench)
endif()
