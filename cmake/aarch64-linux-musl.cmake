# Cross build of the Linux programs for 64-bit ARM with Debian's g++-aarch64-linux-gnu: static,
# against Debian's musl-dev:arm64 (after dpkg --add-architecture arm64), as the release programs
# of this machine are. The tests of this machine run them under qemu-aarch64 (Debian's qemu-user):
# the arm64-test preset.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(DAYSTEP_GNU_TARGET aarch64-linux-gnu)
set(DAYSTEP_MUSL_TARGET aarch64-linux-musl)
set(DAYSTEP_DEBIAN_ARCH arm64)
set(CMAKE_FIND_ROOT_PATH /usr/${DAYSTEP_GNU_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
include(${CMAKE_CURRENT_LIST_DIR}/musl.cmake)
