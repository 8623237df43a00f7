// No program depends on the C++ run-time library: the dynamically linked build needs neither
// libstdc++ nor libgcc_s, and the release programs hold none of its symbols (exception support,
// the standard library, operator new and delete).
#include <gtest/gtest.h>

#include "tests/harness/built_programs.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"
#include "tests/harness/tool_reports.h"

namespace {

TEST(runtime_library, the_dynamic_build_needs_no_cxx_library) {
    REQUIRE_TOOL("readelf");
    for (const std::string& program : harness::program_names()) {
        SCOPED_TRACE(program);
        std::vector<std::string> needed = harness::needed_libraries(
            binary::tool_output({"readelf", "-d"}, binary::dynamic_build_path(program)));
        EXPECT_FALSE(needed.empty()) << "not a dynamically linked program";
        for (const std::string& library : needed) {
            EXPECT_EQ(library.find("libstdc++"), std::string::npos);
            EXPECT_EQ(library.find("libgcc_s"), std::string::npos);
        }
    }
}

// The release programs are static: a dynamically linked build's programs hold the start-up files'
// weak references (__cxa_finalize), which their linker resolves from the C library, not from the
// C++ run-time; they are held to the test above instead.
TEST(runtime_library, the_release_programs_hold_none_of_its_symbols) {
    REQUIRE_TOOL("nm");
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    for (const std::string& program : harness::program_names()) {
        SCOPED_TRACE(program);
        std::vector<std::string> symbols = binary::tool_output({"nm"}, harness::program_path(program));
        EXPECT_FALSE(symbols.empty()) << "no symbols to look at";
        EXPECT_EQ(harness::cxx_runtime_symbols(symbols), std::vector<std::string>{});
    }
}

}  // namespace
