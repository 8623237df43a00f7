# 64-bit RISC-V Linux, cross-built with Debian's g++-riscv64-linux-gnu.
include(${CMAKE_CURRENT_LIST_DIR}/linux_cross.cmake)
daystep_linux_cross(riscv64 riscv64-linux-gnu riscv64)
