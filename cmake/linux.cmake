# Toolchain of the release programs: static, with no C library. Each processor's entry (_start)
# and system-call instruction come from the kernel's own nolibc, which Debian's linux-source-6.12
# holds (console/CMakeLists.txt unpacks it once into the build folder); the C start is the
# project's own (console/common/linux/start.c). Where that source is not installed, the build
# falls back to a static glibc build and says so.
#
# For this machine by default; a cross build (cmake/linux-PROCESSOR.cmake) names the GNU target of
# its compiler in DAYSTEP_GNU_TARGET and its Debian architecture in DAYSTEP_DEBIAN_ARCH before
# including this. The kernel's headers for the target are its compiler's own: /usr/include here,
# /usr/GNU-TARGET/include (linux-libc-dev-ARCH-cross) for a cross compiler.
if(DEFINED DAYSTEP_GNU_TARGET)
  set(CMAKE_C_COMPILER ${DAYSTEP_GNU_TARGET}-gcc)
  set(CMAKE_CXX_COMPILER ${DAYSTEP_GNU_TARGET}-g++)
else()
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
endif()
set(DAYSTEP_LINUX_SOURCE /usr/src/linux-source-6.12.tar.xz)
if(EXISTS ${DAYSTEP_LINUX_SOURCE})
  set(DAYSTEP_NOLIBC ON)
  # With no C library a test program of CMake's own cannot be linked: its checks compile only.
  set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
  # Sections per function and variable, so that the link leaves out what nothing uses (nolibc's
  # C start, which ours replaces, and what it reads). No stack protector: nothing sets its guard.
  # No unwind tables, which some processors' compilers make by default: nothing unwinds.
  set(flags "-fno-stack-protector -ffunction-sections -fdata-sections -fno-unwind-tables")
  set(CMAKE_C_FLAGS_INIT "${flags}")
  set(CMAKE_CXX_FLAGS_INIT "${flags}")
  # Headers, code and constants share one loadable segment (readable and executable), the data
  # another (readable and writable), and there is no read-only-after-start part (a static program
  # has no loader to apply it): a run touches fewer pages, and the first touch of each is a page
  # fault. libgcc for the helpers that a processor needs (division on the 32-bit processors).
  set(CMAKE_EXE_LINKER_FLAGS_INIT
      "-nostdlib -static -Wl,--gc-sections -Wl,-z,noseparate-code -Wl,-z,norelro")
  set(CMAKE_C_STANDARD_LIBRARIES_INIT "-lgcc")
else()
  # Said once, not again each time that CMake reads this file for a check of the compilers (in
  # the same process, with its environment).
  if(NOT DEFINED ENV{DAYSTEP_NO_NOLIBC_SAID})
    message(WARNING "nolibc is not installed (apt-get install linux-source-6.12): the release "
                    "programs are built static against glibc, and start several times slower.")
    set(ENV{DAYSTEP_NO_NOLIBC_SAID} 1)
  endif()
endif()
if(NOT DAYSTEP_NOLIBC)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
