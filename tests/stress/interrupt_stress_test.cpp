// SIGINT at random moments in runs of the programs that wait or write, with standard input held
// open, so that many signals meet a waiting program and some a computing or writing one. A DOS-style program ends with 255 and a prefix of its answer, zembra with run-time error
// 217 and its report; a run whose exit path had begun keeps all of its answer and status 0. No
// byte is lost from the middle or written twice, and no run hangs.
//
// Label not-emulated: a signal comes at any moment after the program's handler is in place, which
// the harness sees in the handler mask of /proc. An emulator catches every signal from its first
// instant, so under one that moment cannot be seen: a signal sent before the program installs
// its handler meets the default action and ends the run. The ARM build's tests leave this out;
// its interrupt cases that meet a program blocked in its read run there.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "tests/harness/win32_report.h"
#include "tests/stress/stressed_programs.h"

namespace {

using harness::input_kind;
using harness::output_kind;
using harness::run_options;
using stress::stressed_program;

class interrupt_stress : public ::testing::TestWithParam<stressed_program> {};

constexpr int runs = 40;

// What an interrupted run wrote, with zembra's report taken out (on a terminal its lines go out
// as they are made, before output that was still waiting): it must be a prefix of the answer.
std::string answer_part(const stressed_program& program, const std::string& out) {
    if (!stress::win32_layer(program)) return out;
    const win32_report::report found = win32_report::find(out);
    if (found.error != 217) {
        ADD_FAILURE() << "not one report of error 217 in " << harness::escaped(out);
        return out;
    }
    return found.before + found.after;
}

TEST_P(interrupt_stress, sigint_at_random_moments_keeps_a_prefix_of_the_answer) {
    const stressed_program& program = GetParam();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    int interrupted = 0, interrupted_with_output = 0;
    const std::string input = "\r\n " + program.sample.input + "\r\n";
    for (int run = 0; run < runs; ++run) {
        // Half the runs get only a part of the input, never a whole number, in pieces: such a
        // program can only be waiting when the signal comes, and must end interrupted. The
        // others get the whole input at once and are signalled within a few milliseconds, while
        // they read, count, write or end.
        const bool waits = random() % 2 == 0;
        const size_t given = waits ? random() % (input.size() - 2) : input.size();
        const auto signal_after = std::chrono::microseconds(random() % (waits ? 30000 : 3000));
        const int signals = 1 + static_cast<int>(random() % 3);  // the later ones change nothing
        const auto gap = std::chrono::microseconds(random() % 3000);
        const bool on_terminal = random() % 2 == 0;
        SCOPED_TRACE("run " + std::to_string(run) + ": input \"" +
                     harness::escaped(input.substr(0, given)) + "\", " + std::to_string(signals) +
                     " SIGINT after " + std::to_string(signal_after.count()) + " us, output " +
                     (on_terminal ? "a terminal" : "a pipe"));
        run_options options;
        options.input = input_kind::open_pipe;
        if (waits) {
            for (size_t at = 0; at < given; at += 2)
                options.chunks.push_back({input.substr(at, std::min<size_t>(2, given - at)), 2});
        } else {
            options.stdin_bytes = input;
        }
        options.output = on_terminal ? output_kind::terminal : output_kind::pipe;
        options.on_started = [&](pid_t pid) {
            std::this_thread::sleep_for(signal_after);
            for (int i = 0; i < signals; ++i) {
                kill(pid, SIGINT);
                std::this_thread::sleep_for(gap);
            }
        };
        auto result = harness::run(stress::path_of(program), options);
        ASSERT_FALSE(result.timed_out);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.err, "");
        if (result.status == 0 && !waits) {
            EXPECT_EQ(harness::escaped(result.out), harness::escaped(program.sample.output));
            continue;
        }
        ++interrupted;
        EXPECT_EQ(result.status, stress::win32_layer(program) ? 217 : 255);
        const std::string kept = answer_part(program, result.out);
        EXPECT_EQ(harness::escaped(program.sample.output.substr(0, kept.size())), harness::escaped(kept));
        if (waits) EXPECT_EQ(harness::escaped(kept), "");
        if (!kept.empty()) ++interrupted_with_output;
    }
    RecordProperty("interrupted_runs", interrupted);
    RecordProperty("interrupted_runs_with_output", interrupted_with_output);
}

// realstep ends before a signal can meet it.
std::vector<stressed_program> waiting_programs() { return stress::stressed(true); }

INSTANTIATE_TEST_SUITE_P(readers, interrupt_stress, ::testing::ValuesIn(waiting_programs()),
                         [](const auto& info) { return stress::test_name(info.param); });

}  // namespace
