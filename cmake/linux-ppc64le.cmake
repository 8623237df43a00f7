# 64-bit POWER (little-endian) Linux, cross-built with Debian's g++-powerpc64le-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(ppc64le powerpc64le-linux-gnu ppc64el)
