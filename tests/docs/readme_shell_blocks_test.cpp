// The README's `sh` blocks, run as a user runs them: each block as one script (sh -e), in the
// order of the README, in one folder of downloads and with a home of its own, so that what one
// block installs the next may check and a later one remove. The downloads are those the blocks
// name: the Linux tarball of this machine's processor, made by packaging/pack from the programs
// under test, and SHA256SUMS signed with a key made for the test (its own GNUPGHOME). A block
// that cannot run here (it installs into the system, needs the network or your build) says so in
// its first line, "# (not run by the ... tests: REASON", and is left out. Once every block has run,
// the home holds no file: each install a block makes, another block removes.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/docs/document_text.h"
#include "tests/harness/command.h"
#include "tests/harness/programs.h"
#include "tests/harness/run_program.h"

namespace {

namespace fs = std::filesystem;
using harness::quoted;
using harness::run_command;

const std::string version = DAYSTEP_VERSION;

bool is_left_out(const docs_tests::fenced_block& block) {
    static const std::regex left_out(R"(# \(not run by the ([a-z]+ )?tests: .+)");
    return !block.lines.empty() && std::regex_match(block.lines[0], left_out);
}

std::string processor() {
    utsname name{};
    uname(&name);
    return name.machine;
}

// The files of a release that the blocks take, in folder: the tarball, SHA256SUMS (with the line
// of a file that was not downloaded, as a user who takes one tarball has), its signature and the
// public key.
void make_downloads(const std::string& folder, const std::string& gnupg_home) {
    const std::string name = "daystep-" + version + "-" + processor() + "-linux";
    std::vector<std::string> pack = {DAYSTEP_SOURCE_DIR "/packaging/pack", "tarball", folder + "/" + name + ".tar.gz",
                                     name, DAYSTEP_SOURCE_DIR};
    for (const auto& program : harness::all_programs()) pack.push_back(harness::program_path(program.name));
    auto packed = run_command(pack);
    ASSERT_EQ(packed.status, 0) << packed.output;
    const std::string script =
        "cd " + quoted(folder) + " && sha256sum *.tar.gz > SHA256SUMS && "
        "echo \"$(printf '%064d' 0)  daystep-" + version + "-dos.zip\" >> SHA256SUMS && "
        "gpg() { command gpg --homedir " + quoted(gnupg_home) + " --batch --pinentry-mode loopback --passphrase '' \"$@\"; } && "
        "gpg --quick-gen-key 'daystep tests <tests@example.org>' ed25519 sign never && "
        "gpg --export > daystep-release-key.gpg && gpg --armor --export > daystep-release-key.asc && "
        "gpg --detach-sign --armor -o SHA256SUMS.asc SHA256SUMS";
    auto signed_sums = run_command({"sh", "-c", script});
    run_command({"gpgconf", "--homedir", gnupg_home, "--kill", "gpg-agent"});
    ASSERT_EQ(signed_sums.status, 0) << signed_sums.output;
}

std::vector<std::string> files_under(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) files.push_back(entry.path());
    return files;
}

TEST(readme_shell_blocks, run_in_order_and_leave_the_home_as_it_was) {
    for (const char* tool : {"tar", "gzip", "sha256sum", "gpg", "gpgv", "gpgconf"}) REQUIRE_TOOL(tool);
    harness::scratch_folder scratch;
    const std::string downloads = scratch.path() + "/downloads";
    const std::string home = scratch.path() + "/home";
    const std::string gnupg_home = scratch.path() + "/gnupg";
    for (const auto& folder : {downloads, home, gnupg_home}) fs::create_directory(folder);
    fs::permissions(gnupg_home, fs::perms::owner_all);
    ASSERT_NO_FATAL_FAILURE(make_downloads(downloads, gnupg_home));

    int ran = 0;
    for (const auto& block : docs_tests::fenced_blocks(docs_tests::readme_lines(), "sh")) {
        if (is_left_out(block)) continue;
        SCOPED_TRACE("README.md:" + std::to_string(block.first_line));
        const std::string script = "cd " + quoted(downloads) + "\n" + docs_tests::joined(block.lines);
        auto result = run_command({"env", "HOME=" + home, "sh", "-e", "-c", script});
        EXPECT_EQ(result.status, 0) << result.output;
        ++ran;
    }
    EXPECT_GT(ran, 0) << "no block of the README ran";
    EXPECT_EQ(testing::PrintToString(files_under(home)), "{}") << "left in the home by the README's blocks";
}

}  // namespace
