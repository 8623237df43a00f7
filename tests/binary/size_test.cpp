// Each release program is under 64 KB: a static program with no C library (a static glibc one
// starts at ten times that).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/harness/built_programs.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

constexpr off_t size_limit = 64 * 1024;

TEST(size, each_release_program_is_under_64_kb) {
    REQUIRE_PROGRAMS_WITH_NO_C_LIBRARY();
    for (const std::string& program : harness::program_names()) {
        SCOPED_TRACE(program);
        struct stat status;
        ASSERT_EQ(stat(harness::program_path(program).c_str(), &status), 0) << "not built";
        EXPECT_LT(status.st_size, size_limit);
    }
}

}  // namespace
