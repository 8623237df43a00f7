# Build settings of the programs and their console layers: C headers only, and nothing of the C++
# run-time library (no exceptions, no RTTI, no thread-safe static guards), so that a program links
# with the C driver alone.
add_library(console_flags INTERFACE)
target_compile_options(console_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${DAYSTEP_WERROR}>:-Werror>
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>
  # 64-bit Windows walks the frames above a fault by their unwind tables on its way to the
  # unhandled-exception filter, so a 64-bit Windows build keeps them; 32-bit Windows walks the
  # handler records on the stack instead, and needs none.
  $<$<NOT:$<AND:$<PLATFORM_ID:Windows>,$<EQUAL:${CMAKE_SIZEOF_VOID_P},8>>>:-fno-asynchronous-unwind-tables>
  # The Windows programs are built for size, as the DOS ones are: each file is a download, and a
  # run's time is the system's start of the process (-O3 inlines and unrolls them into a third
  # more code).
  $<$<PLATFORM_ID:Windows>:-Os>)
target_include_directories(console_flags INTERFACE ${PROJECT_SOURCE_DIR})

# On ARM (64-bit and 32-bit), RISC-V and POWER an integer division by zero does not trap: it gives
# a number and goes on. There GCC puts a trap before every integer division by zero, whose signal
# the layers report as the division fault (200) at the trap's place; DAYSTEP_DIVISION_TRAP tells
# the layers' signal plumbing to catch it.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|armv7l|arm|riscv64|ppc64le)$")
  target_compile_options(console_flags INTERFACE
    -fsanitize=integer-divide-by-zero -fsanitize-undefined-trap-on-error)
  target_compile_definitions(console_flags INTERFACE DAYSTEP_DIVISION_TRAP)
endif()

# CMake adds the C++ driver's own libraries (libstdc++, libm) to a C-driver link of C++ objects;
# without them a stray use of the C++ run-time library fails the link instead of coming in.
# Executables linked by the C++ driver (the tests) get those libraries from the driver itself.
set(CMAKE_CXX_IMPLICIT_LINK_LIBRARIES "")

# add_console_program(NAME LAYER SOURCES... [DOS_SIZE_LIMIT BYTES]): a program on one console
# layer, with the layer's entry point (which calls the main body) and the host's entry before it
# where the project has one (console_host_entry), linked by the C compiler driver so that no C++
# run-time library can come in. DOS_SIZE_LIMIT: the DOS executable's limit, where a
# program cannot keep to the 4,096 bytes of the others.
function(add_console_program name layer)
  cmake_parse_arguments(arg "" "DOS_SIZE_LIMIT" "" ${ARGN})
  add_executable(${name} ${PROJECT_SOURCE_DIR}/console/${layer}/entry.cpp ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE console_${layer} console_flags console_host_entry)
  if(DAYSTEP_HOST STREQUAL "dos")
    if(arg_DOS_SIZE_LIMIT)
      dos_program(${name} SIZE_LIMIT ${arg_DOS_SIZE_LIMIT})  # cmake/dos/program.cmake
    else()
      dos_program(${name})
    endif()
    return()
  endif()
  # The sanitizers' C++ checks need their C++ run-time part, which only the C++ driver links.
  if(NOT DAYSTEP_SANITIZED)
    set_target_properties(${name} PROPERTIES LINKER_LANGUAGE C)
  endif()
endfunction()
