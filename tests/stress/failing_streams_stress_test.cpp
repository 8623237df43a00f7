// Standard streams that fail or are missing: standard output a file on a filesystem that is full,
// a closed standard error, a closed standard input. A failure is an error status, never 0.
#include <gtest/gtest.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/stress/stressed_programs.h"

namespace {

using harness::input_kind;
using harness::run_options;
using stress::stressed_program;

class failing_streams : public ::testing::TestWithParam<stressed_program> {};

// A tmpfs of four pages, mounted for one test and filled to its last byte, so that every write
// to a file on it fails with ENOSPC. Unmounted when it goes.
class full_filesystem {
public:
    full_filesystem() {
        char pattern[] = "/tmp/daystep-full-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            why_not_ = strerror(errno);
            return;
        }
        dir_ = pattern;
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=16k") != 0) {
            why_not_ = std::string("mount: ") + strerror(errno);
            rmdir(dir_.c_str());
            return;
        }
        mounted_ = true;
        int filler = open((dir_ + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string page(4096, 'x');
        while (write(filler, page.data(), page.size()) > 0) {}
        while (write(filler, page.data(), 1) > 0) {}
        close(filler);
    }
    ~full_filesystem() {
        if (!mounted_) return;
        umount2(dir_.c_str(), MNT_DETACH);
        rmdir(dir_.c_str());
    }
    full_filesystem(const full_filesystem&) = delete;
    full_filesystem& operator=(const full_filesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
    std::string why_not_;
    bool mounted_ = false;
};

// A shell that starts the program with its descriptors changed by redirections (the program
// after an emulator, where the harness puts one).
std::vector<std::string> started_with(const std::string& redirections) {
    return {"sh", "-c", "exec \"$0\" \"$@\" " + redirections};
}

bool reads(const stressed_program& program) { return program.reads == harness::reads::standard_input; }

TEST_P(failing_streams, output_to_a_full_filesystem_is_a_failure) {
    const stressed_program& program = GetParam();
    full_filesystem disk;
    REQUIRE(disk.mounted(), "no tmpfs can be mounted here (" + disk.why_not() + ")");
    const std::string out = disk.file("out");
    const struct {
        const char* name;
        std::string input;
        int status;
    } rows[] = {
        // The answer cannot be handed over: 101 at the exit at the latest, and no report fits.
        {"the answer", program.sample.input, program.sample.output.empty() ? 0 : 101},
        // The run ends with its own error; the report that follows fails too.
        {"an invalid number", "abc", reads(program) ? 106 : 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.stdin_bytes = row.input;
        options.launcher = started_with("> '" + out + "'");
        auto result = harness::run(stress::path_of(program), options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, row.status);
        EXPECT_EQ(result.err, "");
        struct stat written;
        ASSERT_EQ(stat(out.c_str(), &written), 0);
        EXPECT_EQ(written.st_size, 0);
    }
}

TEST_P(failing_streams, closed_standard_descriptors) {
    const stressed_program& program = GetParam();
    // A run that ends with a run-time error writes its report and nothing else, read by its
    // layer's reader; any other run writes the answer alone.
    const auto reported = program.reported_error;
    const struct {
        const char* name;
        input_kind input;
        const char* redirections;
        std::string stdin_bytes;
        int status;
        std::string answer;  // the whole output of a run that ends with status 0
    } rows[] = {
        {"standard error closed", input_kind::bytes, "2>&-", program.sample.input, 0, program.sample.output},
        {"standard error closed, invalid number", input_kind::bytes, "2>&-", "abc",
         reads(program) ? 106 : 0, ""},
        {"standard input closed", input_kind::closed, "", "", stress::closed_input_status(program), ""},
        {"standard input and error closed", input_kind::closed, "2>&-", "",
         stress::closed_input_status(program), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        run_options options;
        options.input = row.input;
        options.stdin_bytes = row.stdin_bytes;
        options.launcher = started_with(row.redirections);
        auto result = harness::run(stress::path_of(program), options);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, row.status);
        if (row.status == 0) {
            EXPECT_EQ(harness::escaped(result.out), harness::escaped(row.answer));
        } else {
            EXPECT_EQ(reported(result.out), row.status) << harness::escaped(result.out);
        }
        EXPECT_EQ(result.err, "");
    }
}

INSTANTIATE_TEST_SUITE_P(all, failing_streams, ::testing::ValuesIn(stress::stressed(false)),
                         [](const auto& info) { return stress::test_name(info.param); });

}  // namespace
