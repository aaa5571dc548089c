# The Windows package is one folder: the programs, the DLLs they load and Qt's plugins beside
# them, and resources/ (where the programs look first). `cmake --install BUILD --prefix DIR
# --strip` writes it; scripts/build-windows.sh then checks it and zips it.

# The desktop program opens no console; torvix-cli and torvix-mkcatalogue stay console programs.
if(TARGET torvix)
  set_target_properties(torvix PROPERTIES WIN32_EXECUTABLE ON)
  # The console programs carry the compiler's runtime inside, so each runs alone. Qt's DLLs
  # load the runtime's DLLs, which ship beside torvix.exe anyway; linked to those too, the
  # desktop process holds one C++ runtime instead of two (one heap of exception and locale
  # state, one thread library).
  get_target_property(torvix_link_options torvix LINK_OPTIONS)
  if(torvix_link_options)
    list(REMOVE_ITEM torvix_link_options -static)
    set_property(TARGET torvix PROPERTY LINK_OPTIONS ${torvix_link_options})
  endif()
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
# bin/, and the runtime of the compiler (libstdc++, libgcc, winpthread, zlib), which Qt's DLLs
# and torvix.exe load. What stays unresolved is Windows' own; the package check
# (scripts/windows/check-package.sh) holds that list.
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

set(torvix_package_roots)
foreach(program IN ITEMS torvix torvix-cli torvix-mkcatalogue)
  if(TARGET ${program})
    list(APPEND torvix_package_roots $<TARGET_FILE_NAME:${program}>)
  endif()
endforeach()
if(TARGET torvix)
  list(APPEND torvix_package_roots platforms/$<TARGET_FILE_NAME:Qt6::QWindowsIntegrationPlugin>
       imageformats/$<TARGET_FILE_NAME:Qt6::QICOPlugin> imageformats/$<TARGET_FILE_NAME:Qt6::QJpegPlugin>
       imageformats/$<TARGET_FILE_NAME:Qt6::QGifPlugin>)
endif()

# After the programs and plugins are in place (install rules run in order); --strip strips the
# DLLs too, which halves Qt's.
install(CODE "
  set(TORVIX_PACKAGE \"\${CMAKE_INSTALL_PREFIX}\")
  set(TORVIX_PACKAGE_ROOTS \"${torvix_package_roots}\")
  set(TORVIX_DLL_DIRECTORIES \"${torvix_dll_directories}\")
  set(TORVIX_OBJDUMP \"${CMAKE_OBJDUMP}\")
  set(TORVIX_STRIP)
  if(CMAKE_INSTALL_DO_STRIP)
    set(TORVIX_STRIP \"${CMAKE_STRIP}\")
  endif()
  include(\"${CMAKE_SOURCE_DIR}/cmake/windows_runtime_dlls.cmake\")
" COMPONENT runtime)

# The package user's guide, with Windows line ends for the simplest editors.
configure_file(${CMAKE_SOURCE_DIR}/resources/windows/README.txt ${CMAKE_BINARY_DIR}/generated/README.txt
               @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/generated/README.txt DESTINATION . COMPONENT resources)
