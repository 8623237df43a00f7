// The apt repository that scripts/release --sign KEY --apt-repo DIR keeps, tried as a Debian user's
// apt meets it: served over HTTP on 127.0.0.1 by a server that each case starts and stops, read by
// this machine's apt-get with a state of its own (its lists, cache, status file, sources, keys,
// preferences and log in a scratch folder: nothing of the system's apt read or touched but its
// configuration parts, which apt reads before any option) and the release's key as signed-by=. apt-get update accepts it and install --download-only fetches
// the release's package; the package of a next version added to the same repository is what
// upgrade --download-only fetches over the installed one; an InRelease changed after signing is
// refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/harness/command.h"
#include "tests/release/release_folder.h"

namespace {

namespace fs = std::filesystem;
using harness::run_command;
using namespace release_tests;

const std::string release_package = "daystep_" + version + "_amd64.deb";

// The version after this release's: its last number raised by one.
std::string next_version() {
    const size_t dot = version.rfind('.');
    return version.substr(0, dot + 1) + std::to_string(std::stoi(version.substr(dot + 1)) + 1);
}

// A folder served on 127.0.0.1 while the object lives.
class http_server {
public:
    explicit http_server(const std::string& folder) {
        const std::string port_file = scratch_.path() + "/port";
        pid_ = fork();
        if (pid_ == 0) {
            execlp("python3", "python3", DAYSTEP_SOURCE_DIR "/tests/release/http_server.py", folder.c_str(),
                   port_file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int tries = 0; tries < 200 && !fs::exists(port_file); ++tries)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        port_ = contents(port_file);
    }
    ~http_server() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    http_server(const http_server&) = delete;
    http_server& operator=(const http_server&) = delete;
    // http://127.0.0.1:PORT/, or empty when the server did not start.
    std::string url() const { return port_.empty() ? "" : "http://127.0.0.1:" + port_ + "/"; }

private:
    harness::scratch_folder scratch_;
    pid_t pid_ = -1;
    std::string port_;
};

// apt-get with every folder and file of its own under a scratch folder, for this machine's
// architecture alone, its sources one line: the repository at url, signed by the release's key.
class private_apt {
public:
    explicit private_apt(const std::string& url) {
        for (const char* folder : {"state/lists/partial", "cache/archives/partial", "log", "dpkg", "etc/sources.list.d",
                                   "etc/preferences.d", "etc/trusted.gpg.d"})
            fs::create_directories(root_.path() + "/" + folder);
        write_file(root_.path() + "/dpkg/status", "");
        write_file(root_.path() + "/etc/apt.conf", "");
        write_file(root_.path() + "/sources.list",
                   "deb [signed-by=" + first + "/daystep-release-key.gpg] " + url + " stable main\n");
    }
    // The status file of a machine where daystep VERSION is installed.
    void installed(const std::string& installed_version) {
        write_file(root_.path() + "/dpkg/status",
                   "Package: daystep\nStatus: install ok installed\nPriority: optional\nSection: utils\n"
                   "Architecture: amd64\nVersion: " + installed_version + "\n"
                   "Maintainer: The daystep developers <daystep@example.org>\nDescription: daystep\n");
    }
    harness::command_result run(const std::vector<std::string>& arguments) const {
        const std::string& r = root_.path();
        std::vector<std::string> words = {
            "env", "APT_CONFIG=" + r + "/etc/apt.conf", "apt-get", "-q", "-y",
            "-o", "Dir::Etc::SourceList=" + r + "/sources.list", "-o", "Dir::Etc::SourceParts=" + r + "/etc/sources.list.d",
            "-o", "Dir::Etc::Trusted=" + r + "/etc/trusted.gpg", "-o", "Dir::Etc::TrustedParts=" + r + "/etc/trusted.gpg.d",
            "-o", "Dir::Etc::Preferences=" + r + "/etc/preferences", "-o", "Dir::Etc::PreferencesParts=" + r + "/etc/preferences.d",
            "-o", "Dir::State=" + r + "/state", "-o", "Dir::State::status=" + r + "/dpkg/status",
            "-o", "Dir::Cache=" + r + "/cache", "-o", "Dir::Log=" + r + "/log",
            "-o", "APT::Architecture=amd64", "-o", "APT::Architectures=amd64",
            "-o", "Acquire::Languages=none", "-o", "Acquire::http::Proxy=DIRECT",
            "-o", "APT::Sandbox::User=root", "-o", "Debug::NoLocking=true"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return run_command(words);
    }
    // The package that apt fetched into its cache.
    std::string fetched(const std::string& name) const { return contents(root_.path() + "/cache/archives/" + name); }

private:
    harness::scratch_folder root_;
};

class apt_repository : public made_release {
protected:
    void SetUp() override {
        made_release::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        REQUIRE_TOOL("apt-get");
        REQUIRE_TOOL("python3");
        REQUIRE_TOOL("dpkg-deb");
        if (run_command({"dpkg", "--print-architecture"}).output != "amd64\n")
            GTEST_SKIP() << "SKIPPED: the apt tests fetch the amd64 package, and this machine is another";
    }

    // A copy of the release's repository, which a case may change.
    std::string copied_repository() {
        fs::copy(apt_folder, copy_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return copy_.path();
    }

    harness::scratch_folder copy_;
};

TEST_F(apt_repository, apt_get_update_accepts_it_and_install_fetches_the_release_package) {
    http_server server(apt_folder);
    ASSERT_NE(server.url(), "") << "the HTTP server did not start";
    private_apt apt(server.url());
    auto updated = apt.run({"update"});
    ASSERT_EQ(updated.status, 0) << updated.output;
    EXPECT_EQ(updated.output.find("W: "), std::string::npos) << updated.output;
    auto installed = apt.run({"install", "--download-only", "daystep"});
    ASSERT_EQ(installed.status, 0) << installed.output;
    const std::string fetched = apt.fetched(release_package);
    ASSERT_FALSE(fetched.empty()) << installed.output;
    EXPECT_TRUE(fetched == contents(first + "/" + release_package)) << "apt fetched other bytes than the release's";
}

TEST_F(apt_repository, a_next_version_added_to_it_is_what_upgrade_fetches) {
    const std::string next = next_version();
    const std::string next_package = "daystep_" + next + "_amd64.deb";
    // The next release's package: this one's, its version raised.
    harness::scratch_folder made;
    const std::string tree = made.path() + "/tree";
    auto repacked = run_command({"sh", "-c",
        "dpkg-deb -R \"$0\" \"$1\" && sed -i \"s/^Version: .*/Version: $2/\" \"$1/DEBIAN/control\" &&"
        " dpkg-deb --root-owner-group -b \"$1\" \"$3\" >/dev/null",
        first + "/" + release_package, tree, next, made.path() + "/" + next_package});
    ASSERT_EQ(repacked.status, 0) << repacked.output;
    const std::string repository = copied_repository();
    auto time = run_command({DAYSTEP_SOURCE_DIR "/packaging/pack", "time", DAYSTEP_SOURCE_DIR});
    ASSERT_EQ(time.status, 0) << time.output;
    const std::string a_day_later = std::to_string(std::stoll(time.output) + 86400);
    auto added = run_command({"sh", "-c", "GNUPGHOME=\"$0\" \"$@\"; status=$?; GNUPGHOME=\"$0\" gpgconf --kill gpg-agent; exit $status",
                              gnupg_home, DAYSTEP_SOURCE_DIR "/packaging/sign", "apt-repo", repository, key,
                              a_day_later, made.path() + "/" + next_package});
    ASSERT_EQ(added.status, 0) << added.output;
    // Kept across releases: both versions listed.
    const std::string packages = contents(repository + "/dists/stable/main/binary-amd64/Packages");
    EXPECT_NE(packages.find("\nVersion: " + version + "\n"), std::string::npos) << packages;
    EXPECT_NE(packages.find("\nVersion: " + next + "\n"), std::string::npos) << packages;
    EXPECT_NE(contents(repository + "/dists/stable/Release").find("\nDate: Mon, 21 Dec 2026 12:00:00 +0000\n"),
              std::string::npos);

    http_server server(repository);
    ASSERT_NE(server.url(), "") << "the HTTP server did not start";
    private_apt apt(server.url());
    apt.installed(version);
    auto updated = apt.run({"update"});
    ASSERT_EQ(updated.status, 0) << updated.output;
    auto upgraded = apt.run({"upgrade", "--download-only"});
    ASSERT_EQ(upgraded.status, 0) << upgraded.output;
    EXPECT_NE(upgraded.output.find("1 upgraded"), std::string::npos) << upgraded.output;
    const std::string fetched = apt.fetched(next_package);
    ASSERT_FALSE(fetched.empty()) << upgraded.output;
    EXPECT_TRUE(fetched == contents(made.path() + "/" + next_package));
    EXPECT_EQ(apt.fetched(release_package), "") << "the installed version fetched again";
}

TEST_F(apt_repository, an_inrelease_changed_after_signing_is_refused) {
    const std::string repository = copied_repository();
    const std::string in_release_path = repository + "/dists/stable/InRelease";
    std::string in_release = contents(in_release_path);
    const size_t label = in_release.find("\nLabel: daystep\n");
    ASSERT_NE(label, std::string::npos) << in_release;
    in_release.replace(label, 16, "\nLabel: daysteq\n");
    write_file(in_release_path, in_release);

    http_server server(repository);
    ASSERT_NE(server.url(), "") << "the HTTP server did not start";
    private_apt apt(server.url());
    auto updated = apt.run({"update"});
    EXPECT_NE(updated.status, 0) << updated.output;
    EXPECT_NE(updated.output.find("BADSIG"), std::string::npos) << updated.output;
    auto installed = apt.run({"install", "--download-only", "daystep"});
    EXPECT_NE(installed.status, 0) << installed.output;
    EXPECT_EQ(apt.fetched(release_package), "");
}

}  // namespace
