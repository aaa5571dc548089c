# The applications allocate through jemalloc, which hands the memory freed after a large search
# back to the system (glibc keeps it with the process). The sanitizers and the fuzzer bring their
# own allocator, so they build without it. torvix_allocator is linked into each application.
if(TORVIX_SANITIZE OR TORVIX_FUZZ)
  set(torvix_jemalloc_default OFF)
else()
  set(torvix_jemalloc_default ON)
endif()
option(TORVIX_JEMALLOC "Link the applications with jemalloc" ${torvix_jemalloc_default})

if(TORVIX_JEMALLOC)
  pkg_check_modules(JEMALLOC REQUIRED IMPORTED_TARGET jemalloc)
  # An object library, so that the settings symbol always reaches the executable.
  add_library(torvix_allocator OBJECT ${CMAKE_SOURCE_DIR}/src/common/system/jemalloc_settings.cpp)
  target_link_libraries(torvix_allocator PUBLIC PkgConfig::JEMALLOC)
else()
  add_library(torvix_allocator INTERFACE)
endif()
