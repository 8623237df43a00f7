# The 32-bit Windows programs.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DAYSTEP_MINGW_TARGET i686-w64-mingw32)
# A 32-bit Windows program's C symbols start with an underscore, its entry point's too.
set(DAYSTEP_MINGW_SYMBOL_PREFIX _)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
