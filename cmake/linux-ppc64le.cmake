# Cross build of the Linux programs for 64-bit POWER, little-endian with Debian's g++-powerpc64le-linux-gnu: static, as the
# release programs of this machine are. The tests of this machine run them under qemu-ppc64le
# (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(DAYSTEP_GNU_TARGET powerpc64le-linux-gnu)
set(DAYSTEP_DEBIAN_ARCH ppc64el)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
