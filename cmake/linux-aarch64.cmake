# 64-bit ARM Linux, cross-built with Debian's g++-aarch64-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(aarch64 aarch64-linux-gnu arm64)
