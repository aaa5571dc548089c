# The desktop application's entry and its executable.
torvix_gui_component(entry
  SOURCES
    client/view/gui/gui_entry.cpp
  LINKS torvix_gui_main_window torvix_gui_dialogs torvix_gui_theme torvix_dataset)

add_executable(torvix ${CMAKE_SOURCE_DIR}/apps/torvix_main.cpp)
target_link_libraries(torvix PRIVATE torvix_gui_entry torvix_allocator)

# The real executable driven on a private X server: start-up, prompts, exit codes, settings and
# the restart protocol of an update.
if(TORVIX_BUILD_TESTS)
  pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb xcb-xtest)
  torvix_tests(desktop_entry
    SOURCES
      support/x11_session.cpp
      support/x11_input.cpp
      client/updater/updater_test_support.cpp
      client/startup/desktop_release_fixture.cpp
      client/view/gui/desktop_entry_test.cpp
      client/view/gui/desktop_update_test.cpp
      client/startup/update_steps_restart_test.cpp
    LINKS torvix_updater OpenSSL::Crypto PkgConfig::XCB)
  # The update test ships the application through its own updater; without debug sections it is
  # a fifth of the size, which keeps hashing and copying it quick.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/torvix-stripped
    COMMAND ${CMAKE_OBJCOPY} --strip-debug $<TARGET_FILE:torvix> ${CMAKE_BINARY_DIR}/torvix-stripped
    DEPENDS torvix VERBATIM)
  add_custom_target(torvix_stripped DEPENDS ${CMAKE_BINARY_DIR}/torvix-stripped)
  add_dependencies(torvix_tests_desktop_entry torvix torvix_stripped)
endif()
