# Cross build of the Linux programs for 32-bit ARM (hard float) with Debian's g++-arm-linux-gnueabihf: static, as the
# release programs of this machine are. The tests of this machine run them under qemu-arm
# (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(DAYSTEP_GNU_TARGET arm-linux-gnueabihf)
set(DAYSTEP_DEBIAN_ARCH armhf)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
