# Build settings of the programs and their console layers: C headers only, and nothing of the C++
# run-time library (no exceptions, no RTTI, no thread-safe static guards), so that a program links
# with the C driver alone.
add_library(console_flags INTERFACE)
target_compile_options(console_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${DAYSTEP_WERROR}>:-Werror>
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>
  # 64-bit Windows walks the frames above a fault by their unwind tables on its way to the
  # unhandled-exception filter, so a Windows build keeps them.
  $<$<NOT:$<PLATFORM_ID:Windows>>:-fno-asynchronous-unwind-tables>)
target_include_directories(console_flags INTERFACE ${PROJECT_SOURCE_DIR})

# CMake adds the C++ driver's own libraries (libstdc++, libm) to a C-driver link of C++ objects;
# without them a stray use of the C++ run-time library fails the link instead of coming in.
# Executables linked by the C++ driver (the tests) get those libraries from the driver itself.
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "")

# add_console_program(NAME LAYER SOURCES...): a program on one console layer, with the layer's
# entry point (which calls the main body), linked by the C compiler driver so that no C++ run-time
# library can come in.
function(add_console_program name layer)
  add_executable(${name} ${PROJECT_SOURCE_DIR}/console/${layer}/entry.cpp ${ARGN})
  target_link_libraries(${name} PRIVATE console_${layer} console_flags)
  if(DAYSTEP_HOST STREQUAL "dos")
    dos_program(${name})  # cmake/dos/program.cmake
    return()
  endif()
  # The sanitizers' C++ checks need their C++ run-time part, which only the C++ driver links.
  if(NOT DAYSTEP_SANITIZED)
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C)
  endif()
endfunction()
