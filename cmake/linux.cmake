# Toolchain of the release programs: static, against musl, whose start-up costs next to nothing.
# Where musl is not installed, the build falls back to a static glibc build and says so.
#
# For this machine by default; a cross build (cmake/linux-PROCESSOR.cmake) names the GNU target of
# its compiler in DAYSTEP_GNU_TARGET, its Debian architecture in DAYSTEP_DEBIAN_ARCH and its musl
# target in DAYSTEP_MUSL_TARGET before including this.
if(DEFINED DAYSTEP_GNU_TARGET)
  set(CMAKE_C_COMPILER ${DAYSTEP_GNU_TARGET}-gcc)
  set(CMAKE_CXX_COMPILER ${DAYSTEP_GNU_TARGET}-g++)
  set(musl_package "musl-dev:${DAYSTEP_DEBIAN_ARCH}")
else()
  set(CMAKE_C_COMPILER gcc)
  set(CMAKE_CXX_COMPILER g++)
  set(DAYSTEP_MUSL_TARGET x86_64-linux-musl)
  set(musl_package musl-tools)
endif()
set(DAYSTEP_MUSL_SPECS /usr/lib/${DAYSTEP_MUSL_TARGET}/musl-gcc.specs)
if(EXISTS ${DAYSTEP_MUSL_SPECS})
  set(CMAKE_C_FLAGS_INIT "-specs=${DAYSTEP_MUSL_SPECS}")
  set(CMAKE_CXX_FLAGS_INIT "-specs=${DAYSTEP_MUSL_SPECS}")
  # The compile flags, specs included, reach the link too. Headers, code and constants share one
  # loadable segment, and there is no read-only-after-start part (a static musl program has no
  # loader to apply it): a run touches fewer pages, and the first touch of each is a page fault.
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,-z,noseparate-code -Wl,-z,norelro")
else()
  message(WARNING "musl is not installed (apt-get install ${musl_package}): the release programs "
                  "are built static against glibc, and start several times slower.")
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()
