# Toolchain of the DOS programs: the stock g++ and binutils make 16-bit code for a 386 or later
# (-m16: 32-bit operations in 16-bit segments), freestanding, with no library at all. Each program
# is linked to an ELF file by cmake/dos/program.ld, and its MZ executable is copied out of it.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
# Nothing can be linked before the layout is known: the compiler checks build a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(dos_code_flags "-m16 -march=i386 -ffreestanding -fno-pic -fno-stack-protector")
# Each function and object in a section of its own, so that the link keeps only what is used; no
# control-flow marks, which only take room.
string(APPEND dos_code_flags " -ffunction-sections -fdata-sections -fcf-protection=none")
set(CMAKE_C_FLAGS_INIT "${dos_code_flags}")
set(CMAKE_CXX_FLAGS_INIT "${dos_code_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m16 -nostdlib -static -Wl,--gc-sections -Wl,--build-id=none")

include(${CMAKE_CURRENT_LIST_DIR}/host.cmake)
daystep_host(dos)
