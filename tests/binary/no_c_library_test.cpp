// The release programs link no C library: each is a static program with no program interpreter,
// no dynamic section and no thread-local segment, whose code and data segments are never both
// writable and executable; and what it holds is only the project's own code and data, nolibc's
// entry and the system calls made over it, the compiler's helpers and the linker's marks. So no
// allocator (the heap-allocation count of a dynamically linked build gave way to this), no stdio,
// no reader of the environment can be in it: a symbol of any of them fails the test by its name.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "tests/harness/built_programs.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::stringstream stream(line);
    std::vector<std::string> words;
    std::string word;
    while (stream >> word) words.push_back(word);
    return words;
}

TEST(no_c_library, each_release_program_is_static_with_no_writable_code) {
    REQUIRE_TOOL("readelf");
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    for (const std::string& program : harness::program_names()) {
        SCOPED_TRACE(program);
        int loads = 0;
        for (const std::string& line :
             binary::tool_output({"readelf", "-lW"}, harness::program_path(program))) {
            std::vector<std::string> words = words_of(line);
            if (words.empty()) continue;
            EXPECT_NE(words[0], "INTERP") << line;
            EXPECT_NE(words[0], "DYNAMIC") << line;
            EXPECT_NE(words[0], "TLS") << line;
            if (words[0] != "LOAD") continue;
            ++loads;
            // Type, offset, three addresses and sizes, then the flags ("R E", "RW") and the
            // alignment.
            std::string flags;
            for (size_t at = 6; at + 1 < words.size(); ++at) flags += words[at];
            EXPECT_FALSE(flags.find('W') != std::string::npos && flags.find('E') != std::string::npos)
                << line;
        }
        EXPECT_GT(loads, 0) << "no program headers read";
        // Nor the sections behind such segments, loaded or not.
        for (const std::string& line :
             binary::tool_output({"readelf", "-SW"}, harness::program_path(program)))
            for (const char* section : {" .interp ", " .dynamic ", " .tdata ", " .tbss "})
                EXPECT_EQ(line.find(section), std::string::npos) << line;
    }
}

// What a release program may hold, by name. The project's C++ code is mangled (its names in its
// namespaces; the C++ run-time library's are held off by runtime_library_test), the programs'
// own globals are named in capitals as the programs name them. Anything else is named here.
const std::regex allowed_symbol(
    "_Z.*"                                           // the project's C++ code and data
    "|[A-Z][A-Z0-9_]*"                               // the programs' globals (N, DAYS, TABLE)
    "|(main|_start|_start_c|linux_[a-z_]+)"          // the entry, the C start, the system calls,
    "(\\.(cold|(constprop|isra|part|lto_priv)\\.[0-9]+))*"  // and the optimizer's copies of them
    "|return_from_handler|memcpy|memset|strlen"      // the restorer, the compiler's copies and fills
    "|__aeabi_[a-z0-9]+|__(u?(div|mod|divmod)|ashl|ashr|lshr|clz|ctz|mul|neg|u?cmp)[dst]i[234]"
    "|__clz_tab|__x86\\.get_pc_thunk\\.[a-z]+"      // the compiler's helpers
    "|CSWTCH\\.[0-9]+|\\.L[0-9]+|\\$[a-z].*"        // its switch tables, labels, ARM mapping marks
    "|_GLOBAL_OFFSET_TABLE_|__executable_start|_edata|_end|__end__|__bss_start|__bss_start__"
    "|_bss_end__|__bss_end__|__BSS_END__|__DATA_BEGIN__|__SDATA_BEGIN__|__global_pointer\\$"
    "|\\.TOC\\.|__(preinit|init|fini)_array_(start|end)");  // the linker's marks

TEST(no_c_library, each_release_program_holds_only_its_own_code_nolibc_and_the_compilers) {
    REQUIRE_TOOL("nm");
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    for (const std::string& program : harness::program_names()) {
        SCOPED_TRACE(program);
        std::vector<std::string> lines = binary::tool_output({"nm"}, harness::program_path(program));
        EXPECT_FALSE(lines.empty()) << "no symbols to look at";
        std::vector<std::string> foreign;
        for (const std::string& line : lines) {
            std::vector<std::string> words = words_of(line);
            if (words.empty()) continue;
            if (!std::regex_match(words.back(), allowed_symbol)) foreign.push_back(line);
        }
        EXPECT_EQ(foreign, std::vector<std::string>{});
    }
}

}  // namespace
