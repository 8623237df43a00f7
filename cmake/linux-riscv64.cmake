# Cross build of the Linux programs for 64-bit RISC-V with Debian's g++-riscv64-linux-gnu: static, as the
# release programs of this machine are. The tests of this machine run them under qemu-riscv64
# (Debian's qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(DAYSTEP_GNU_TARGET riscv64-linux-gnu)
set(DAYSTEP_DEBIAN_ARCH riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/cross_root.cmake)
daystep_cross_root(/usr/${DAYSTEP_GNU_TARGET})
include(${CMAKE_CURRENT_LIST_DIR}/linux.cmake)
