# Cross build of the Linux programs for 32-bit x86 with Debian's g++-i686-linux-gnu: static, as the
# release programs of this machine are. The tests of this machine run them under qemu-i386
# (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(DAYSTEP_GNU_TARGET i686-linux-gnu)
set(DAYSTEP_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
