# 32-bit ARM (hard float) Linux, cross-built with Debian's g++-arm-linux-gnueabihf.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(armv7l arm-linux-gnueabihf armhf)
