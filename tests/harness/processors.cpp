/*
 * Tells an ELF file's processor by matching its first bytes against a fixed table, then picks the
 * binutils by comparing that row with the running program's own. Lookups return pointers into the
 * table, so one processor has one address for the whole run.
 */
#include "tests/harness/processors.h"

#include <fstream>
#include <stdexcept>

namespace harness {
namespace {

// e_machine of each: EM_X86_64, EM_AARCH64, EM_ARM, EM_386, EM_RISCV, EM_PPC64, EM_S390.
constexpr processor processors[] = {
    {"x86_64", 62, 64, false, "x86_64-linux-gnu", "amd64", "", "idiv", "mov"},
    {"aarch64", 183, 64, false, "aarch64-linux-gnu", "arm64", "qemu-aarch64", "brk", "ldr"},
    {"armv7l", 40, 32, false, "arm-linux-gnueabihf", "armhf", "qemu-arm", "udf", "ldrd"},
    {"i686", 3, 32, false, "i686-linux-gnu", "i386", "qemu-i386", "i?div", "mov"},
    {"riscv64", 243, 64, false, "riscv64-linux-gnu", "riscv64", "qemu-riscv64", "ebreak", "ld"},
    {"ppc64le", 21, 64, false, "powerpc64le-linux-gnu", "ppc64el", "qemu-ppc64le", "t[dw]eqi",
     "ld"},
    {"s390x", 22, 64, true, "s390x-linux-gnu", "s390x", "qemu-s390x", "d[ls]?g?f?r?", "lg"},
};

}  // namespace

const processor* processor_of(const std::string& path) {
    unsigned char header[20] = {};
    std::ifstream file(path, std::ios::binary);
    // Twenty bytes reach just past e_machine, at offset 18; a missing or shorter file ends here.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return nullptr;
    if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F')
        return nullptr;
    const int word_bits = header[4] == 2 ? 64 : 32;  // EI_CLASS
    const bool big_endian = header[5] == 2;          // EI_DATA
    // The file's own byte order applies: 00 16 in a big-endian s390x file and 16 00 in a
    // little-endian one both give 22.
    const unsigned machine =
        big_endian ? header[18] << 8 | header[19] : header[18] | header[19] << 8;
    for (const auto& known : processors) {
        if (known.machine == machine && known.word_bits == word_bits &&
            known.big_endian == big_endian)
            return &known;
    }
    return nullptr;
}

const processor& this_processor() {
    // Looked up once; a failed lookup is kept too, so every later call throws.
    static const processor* own = processor_of("/proc/self/exe");
    if (own == nullptr) throw std::runtime_error("the tests run on a processor they do not know");
    return *own;
}

std::string binutils_for(const std::string& path, const std::string& tool) {
    const processor* built_for = processor_of(path);
    // An unrecognized file also gets the plain tool name.
    if (built_for == nullptr || built_for == &this_processor()) return tool;
    return std::string(built_for->gnu_target) + "-" + tool;
}

}  // namespace harness
