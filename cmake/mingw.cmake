# Cross build of the Windows programs with Debian's mingw-w64 for DAYSTEP_MINGW_TARGET (set by
# mingw-i686.cmake or mingw-x86_64.cmake): static, so that a program imports only the system's own
# libraries.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${DAYSTEP_MINGW_TARGET}-gcc)
set(CMAKE_CXX_COMPILER ${DAYSTEP_MINGW_TARGET}-g++)
set(CMAKE_RC_COMPILER ${DAYSTEP_MINGW_TARGET}-windres)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_MINGW_TARGET})
# No link time in the header, so that the same sources give the same bytes.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
# Every layer's system side is its Windows one.
include(${CMAKE_CURRENT_LIST_DIR}/host.cmake)
daystep_host(windows)
