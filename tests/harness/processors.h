// The Linux processors that the programs are built for, told apart by a built file's ELF header
// (its machine, word size and byte order) when the tests run: one test build runs the programs
// of any of them, the others' under qemu-user, and reads them back with that processor's binutils.
#pragma once

#include <string>

namespace harness {

struct processor {
    const char* name;         // as uname -m prints it
    unsigned machine;         // the ELF header's e_machine
    int word_bits;            // 32 or 64: the ELF class
    bool big_endian;
    const char* gnu_target;   // the prefix of its cross binutils
    const char* debian_arch;  // the architecture of its Debian package
    const char* emulator;     // the qemu-user program that runs it
    // The instruction at the place of a division by zero, as a regular expression over objdump's
    // mnemonic: the division itself where it traps (on i686 the 64-bit one is in libgcc's helper),
    // the trap that the build puts beside it where it does not.
    const char* division_fault;
    // The instruction that loads eight bytes from memory (the invalid access of a fixture).
    const char* eight_byte_load;
};

// The processor of an ELF file, or nullptr for a file that is no ELF file of these processors.
const processor* processor_of(const std::string& path);

// This machine's processor: that of the running test program.
const processor& this_processor();

// The binutils program (objdump, nm, readelf) that reads the file's processor: this machine's
// own, or the cross binutils of another processor.
std::string binutils_for(const std::string& path, const std::string& tool);

}  // namespace harness
