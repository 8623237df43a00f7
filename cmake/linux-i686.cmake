# 32-bit x86 Linux, cross-built with Debian's g++-i686-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(i686 i686-linux-gnu i386)
