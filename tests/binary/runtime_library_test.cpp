// No program depends on the C++ run-time library: the dynamically linked build needs neither
// libstdc++ nor libgcc_s, and the release programs hold none of its symbols (exception support,
// the standard library, operator new and delete).
#include <gtest/gtest.h>

#include <regex>

#include "tests/binary/built_programs.h"
#include "tests/harness/run_program.h"

namespace {

TEST(runtime_library, the_dynamic_build_needs_no_cxx_library) {
    REQUIRE_TOOL("readelf");
    const std::regex needed("\\(NEEDED\\).*\\[(.*)\\]");
    for (const std::string& program : binary::programs_in_source()) {
        SCOPED_TRACE(program);
        int libraries = 0;
        for (const std::string& line :
             binary::tool_output({"readelf", "-d"}, binary::dynamic_build_path(program))) {
            std::smatch match;
            if (!std::regex_search(line, match, needed)) continue;
            ++libraries;
            EXPECT_EQ(match[1].str().find("libstdc++"), std::string::npos) << line;
            EXPECT_EQ(match[1].str().find("libgcc_s"), std::string::npos) << line;
        }
        EXPECT_GT(libraries, 0) << "not a dynamically linked program";
    }
}

TEST(runtime_library, the_release_programs_hold_none_of_its_symbols) {
    REQUIRE_TOOL("nm");
    const std::regex cxx_runtime(" (__cxa_|__gxx_|_ZSt|_ZNSt|_Znw|_Zna|_Zdl|_Zda)");
    for (const std::string& program : binary::programs_in_source()) {
        SCOPED_TRACE(program);
        std::vector<std::string> symbols =
            binary::tool_output({"nm"}, harness::program_path(program));
        EXPECT_FALSE(symbols.empty()) << "no symbols to look at";
        for (const std::string& line : symbols)
            EXPECT_FALSE(std::regex_search(line, cxx_runtime)) << line;
    }
}

}  // namespace
