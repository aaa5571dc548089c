# The Windows package is one folder: the programs, the DLLs they load and Qt's plugins beside
# them, and resources/ (where the programs look first). `cmake --install BUILD --prefix DIR
# --strip` writes it; scripts/build-windows.sh then checks it and zips it.

# The desktop program opens no console; torvix-cli and torvix-mkcatalogue stay console programs.
if(TARGET torvix)
  set_target_properties(torvix PROPERTIES WIN32_EXECUTABLE ON)
  configure_file(${CMAKE_SOURCE_DIR}/resources/windows/torvix.rc.in ${CMAKE_BINARY_DIR}/generated/torvix.rc @ONLY)
  target_sources(torvix PRIVATE ${CMAKE_BINARY_DIR}/generated/torvix.rc)
endif()

# The theme's families, which Windows does not have: Liberation Sans and Mono (the serif face is
# never asked for). Taken from the build machine's fonts, not kept in the tree.
set(TORVIX_PACKAGE_FONT_DIR "/usr/share/fonts/truetype/liberation2" CACHE PATH
    "Folder of the Liberation TrueType fonts shipped in the Windows package")
if(TARGET torvix)
  file(GLOB torvix_package_fonts ${TORVIX_PACKAGE_FONT_DIR}/LiberationSans-*.ttf
       ${TORVIX_PACKAGE_FONT_DIR}/LiberationMono-*.ttf)
  list(LENGTH torvix_package_fonts torvix_package_font_count)
  # Regular, bold, italic and bold italic of each family.
  if(NOT torvix_package_font_count EQUAL 8)
    message(FATAL_ERROR "The Windows package needs the eight Liberation Sans and Mono fonts in "
                        "TORVIX_PACKAGE_FONT_DIR (${TORVIX_PACKAGE_FONT_DIR}); install fonts-liberation2")
  endif()
  install(FILES ${torvix_package_fonts} DESTINATION resources/fonts COMPONENT resources)

  # The Windows platform; the image formats Qt's own library lacks: the icon file (ICO) and the
  # thumbnails (JPEG, GIF; PNG is built in). Styles need none: the theme draws on Fusion.
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms COMPONENT torvix)
  install(FILES $<TARGET_FILE:Qt6::QICOPlugin> $<TARGET_FILE:Qt6::QJpegPlugin> $<TARGET_FILE:Qt6::QGifPlugin>
          DESTINATION imageformats COMPONENT torvix)
endif()

# The DLLs the installed programs and plugins load, found where the build took them from: Qt's
# bin/, and the runtime of the compiler (libstdc++, libgcc, winpthread, zlib). The runtime is
# shipped as DLLs rather than linked in: Qt's DLLs are built against it, and one copy of it in
# the process keeps one heap of exception and locale state. What stays unresolved is Windows'
# own; the package check in scripts/build-windows.sh holds that list.
set(torvix_dll_directories)
if(TARGET Qt6::Core)
  get_target_property(torvix_qt_core_location Qt6::Core IMPORTED_LOCATION_RELEASE)
  if(NOT torvix_qt_core_location)
    get_target_property(torvix_qt_core_location Qt6::Core IMPORTED_LOCATION)
  endif()
  get_filename_component(torvix_qt_bin ${torvix_qt_core_location} DIRECTORY)
  list(APPEND torvix_dll_directories ${torvix_qt_bin})
endif()
foreach(runtime_dll IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
                  OUTPUT_VARIABLE runtime_dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(IS_ABSOLUTE "${runtime_dll_path}" AND EXISTS "${runtime_dll_path}")
    get_filename_component(runtime_dll_directory ${runtime_dll_path} DIRECTORY)
    get_filename_component(runtime_dll_directory ${runtime_dll_directory} REALPATH)
    list(APPEND torvix_dll_directories ${runtime_dll_directory})
  endif()
endforeach()
list(REMOVE_DUPLICATES torvix_dll_directories)

set(torvix_package_programs)
foreach(program IN ITEMS torvix torvix-cli torvix-mkcatalogue)
  if(TARGET ${program})
    list(APPEND torvix_package_programs "\${CMAKE_INSTALL_PREFIX}/$<TARGET_FILE_NAME:${program}>")
  endif()
endforeach()
set(torvix_package_modules)
if(TARGET torvix)
  foreach(plugin IN ITEMS platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
                          imageformats/$<TARGET_FILE_NAME:Qt6::QICOPlugin>
                          imageformats/$<TARGET_FILE_NAME:Qt6::QJpegPlugin>
                          imageformats/$<TARGET_FILE_NAME:Qt6::QGifPlugin>)
    list(APPEND torvix_package_modules "\${CMAKE_INSTALL_PREFIX}/${plugin}")
  endforeach()
endif()

# Runs after the programs and plugins are in place (install rules run in order).
install(CODE "
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
  set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND \"${CMAKE_OBJDUMP}\")
  set(programs \"${torvix_package_programs}\")
  set(modules \"${torvix_package_modules}\")
  set(existing_modules)
  foreach(module IN LISTS modules)
    if(EXISTS \"\${module}\")
      list(APPEND existing_modules \"\${module}\")
    endif()
  endforeach()
  file(GET_RUNTIME_DEPENDENCIES
    EXECUTABLES \${programs}
    MODULES \${existing_modules}
    DIRECTORIES ${torvix_dll_directories}
    PRE_EXCLUDE_REGEXES \"^api-ms-win-\" \"^ext-ms-\"
    RESOLVED_DEPENDENCIES_VAR resolved
    UNRESOLVED_DEPENDENCIES_VAR unresolved)
  foreach(dll IN LISTS resolved)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}\" TYPE SHARED_LIBRARY FILES \"\${dll}\")
  endforeach()
  if(CMAKE_INSTALL_DO_STRIP)
    file(GLOB shipped_dlls \"\${CMAKE_INSTALL_PREFIX}/*.dll\" \"\${CMAKE_INSTALL_PREFIX}/*/*.dll\")
    foreach(dll IN LISTS shipped_dlls)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
  list(SORT unresolved CASE INSENSITIVE)
  message(STATUS \"Left to Windows: \${unresolved}\")
" COMPONENT runtime)

# The package user's guide, with Windows line ends for the simplest editors.
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/README.txt ${CMAKE_BINARY_DIR}/generated/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/generated/README.txt DESTINATION . COMPONENT resources)
