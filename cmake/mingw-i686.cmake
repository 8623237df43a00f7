# The 32-bit Windows programs.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DAYSTEP_MINGW_TARGET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
