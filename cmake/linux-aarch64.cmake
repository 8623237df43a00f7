# Cross build of the Linux programs for 64-bit ARM with Debian's g++-aarch64-linux-gnu: static,
# against Debian's musl-dev:arm64 (after dpkg --add-architecture arm64), as the release programs
# of this machine are. The tests of this machine run them under qemu-aarch64 (Debian's qemu-user):
# the linux-aarch64 test preset.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DAYSTEP_GNU_TARGET aarch64-linux-gnu)
set(DAYSTEP_MUSL_TARGET aarch64-linux-musl)
set(DAYSTEP_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
