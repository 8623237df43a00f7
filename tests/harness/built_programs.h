// What the binary and stress tests need to know of the built programs: this test build's own
// dynamically linked copy, whether the programs under test have no C library, and what binutils
// say of a binary.
#pragma once

#include <string>
#include <vector>

#include "tests/harness/requirement.h"

namespace binary {

// The program as this test build links it: dynamically, against glibc.
std::string dynamic_build_path(const std::string& program);

// Whether the programs under test are the release programs with no C library: the project's own
// C start (_start_c) is in each, and no C library's start.
bool programs_under_test_have_no_c_library();

// The lines that a tool (readelf, nm) writes about a binary.
std::vector<std::string> tool_output(const std::vector<std::string>& tool,
                                     const std::string& binary);

std::vector<std::string> lines_of(const std::string& text);

}  // namespace binary

// Skips (with CI=true, fails) a test of the release programs with no C library when the programs
// under test are something else: the static glibc build made where nolibc is not installed.
#define REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY()                        \
    REQUIRE(::binary::programs_under_test_have_no_c_library(), \
            "the programs under test link a C library (nolibc is not installed)")
