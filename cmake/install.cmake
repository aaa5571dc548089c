# Installation in the usual places: executables in bin/, the application's resources in
# share/torvix/resources (where it looks for them from bin/), and a desktop entry with its icon.
# Each program and the resources are components of their own, so one program can be installed
# with what it needs (`cmake --install DIR --component torvix-cli --component resources`).
# On Windows the installation is the package folder instead (cmake/windows_package.cmake).
include(GNUInstallDirs)

if(WIN32)
  set(torvix_program_destination .)
  set(torvix_resource_destination resources)
else()
  set(torvix_program_destination ${CMAKE_INSTALL_BINDIR})
  set(torvix_resource_destination ${CMAKE_INSTALL_DATADIR}/torvix/resources)
endif()

foreach(program IN ITEMS torvix torvix-cli torvix-mkcatalogue)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${torvix_program_destination} COMPONENT ${program})
  endif()
endforeach()

install(FILES
    ${CMAKE_SOURCE_DIR}/resources/app-icon.png
    ${CMAKE_SOURCE_DIR}/resources/app-icon.ico
    ${CMAKE_SOURCE_DIR}/resources/default-light.css
  DESTINATION ${torvix_resource_destination} COMPONENT resources)
if(WIN32)
  include(cmake/windows_package.cmake)
else()
  install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/torvix.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT torvix)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/app-icon.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME torvix.png COMPONENT torvix)
endif()
