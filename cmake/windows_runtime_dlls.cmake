# Run by `cmake --install` for the Windows package: copies into the package the DLLs that its
# programs and plugins import, followed through the DLLs they reach, from the folders the build
# took them from. Names are compared without case, as Windows does (the imports say
# "Qt6Core.dll" or "KERNEL32.dll" as they please). What no folder holds is Windows' own.
#
# Set before including: TORVIX_PACKAGE (the package folder), TORVIX_PACKAGE_ROOTS (its programs
# and plugins, relative to it), TORVIX_DLL_DIRECTORIES, TORVIX_OBJDUMP, and TORVIX_STRIP (empty
# to keep the DLLs as they are).

foreach(directory IN LISTS TORVIX_DLL_DIRECTORIES)
  file(GLOB candidates LIST_DIRECTORIES false "${directory}/*")
  foreach(candidate IN LISTS candidates)
    get_filename_component(name "${candidate}" NAME)
    string(TOLOWER "${name}" key)
    if(key MATCHES "\\.dll$" AND NOT DEFINED "torvix_dll_${key}")
      set("torvix_dll_${key}" "${candidate}")
    endif()
  endforeach()
endforeach()

set(queue)
foreach(root IN LISTS TORVIX_PACKAGE_ROOTS)
  if(EXISTS "${TORVIX_PACKAGE}/${root}")
    list(APPEND queue "${TORVIX_PACKAGE}/${root}")
  endif()
endforeach()
set(copied)
set(left_to_windows)
while(queue)
  list(POP_FRONT queue binary)
  execute_process(COMMAND "${TORVIX_OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TORVIX_OBJDUMP} could not read ${binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" name "${import}")
    string(STRIP "${name}" name)
    string(TOLOWER "${name}" key)
    if(DEFINED "torvix_dll_${key}")
      # list(FIND), not IN_LIST: install scripts run without the project's policies.
      list(FIND copied "${key}" already_copied)
      if(already_copied EQUAL -1)
        list(APPEND copied "${key}")
        file(INSTALL DESTINATION "${TORVIX_PACKAGE}" TYPE SHARED_LIBRARY FILES "${torvix_dll_${key}}")
        get_filename_component(file_name "${torvix_dll_${key}}" NAME)
        list(APPEND queue "${TORVIX_PACKAGE}/${file_name}")
      endif()
    elseif(NOT key MATCHES "^(api|ext)-ms-win-")
      list(APPEND left_to_windows "${key}")
    endif()
  endforeach()
endwhile()

if(TORVIX_STRIP)
  file(GLOB_RECURSE shipped_dlls "${TORVIX_PACKAGE}/*.dll")
  foreach(dll IN LISTS shipped_dlls)
    execute_process(COMMAND "${TORVIX_STRIP}" --strip-unneeded "${dll}" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
list(REMOVE_DUPLICATES left_to_windows)
list(SORT left_to_windows)
list(JOIN left_to_windows " " left_to_windows)
message(STATUS "Left to Windows: ${left_to_windows}")
