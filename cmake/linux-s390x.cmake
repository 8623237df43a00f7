# Cross build of the Linux programs for IBM Z (s390x, big-endian) with Debian's g++-s390x-linux-gnu: static, as the
# release programs of this machine are. The tests of this machine run them under qemu-s390x
# (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(DAYSTEP_GNU_TARGET s390x-linux-gnu)
set(DAYSTEP_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
