// One run of a program as the benchmark times it: spawned, waited for, timed on the monotonic
// clock, with the same streams for every run of a row (program, floor and tools alike), and an
// empty environment, so that what the caller's shell holds does not enter the figures.
#pragma once

#include <spawn.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "bench/measure/cases.h"

namespace bench {

struct run_outcome {
    int status = -1;         // the exit status, or -1 when a signal ended the run
    int64_t elapsed_ns = 0;  // from just before the spawn to just after the wait
    std::string out;         // what reached standard output (the terminal, for a terminal row)
    std::string err;
};

// The streams of one row: standard input from a file holding the input (or the terminal, with the
// input typed ahead of each run), standard output to a pipe, /dev/null or the terminal, standard
// error to a pipe (or the terminal). Pipes are drained after the program ends.
class row_streams {
public:
    row_streams(const std::string& input, output_target output);
    ~row_streams();
    row_streams(const row_streams&) = delete;
    row_streams& operator=(const row_streams&) = delete;

    // argv[0] is a path.
    run_outcome run(const std::vector<std::string>& argv);

    // The program's peak resident memory in KB: the high-water mark of its own image, read as it
    // exits (under ptrace), since the wait's figure includes the spawning process's memory.
    long peak_memory_kb(const std::string& program);

private:
    void prepare_input();
    void collect_output(run_outcome& outcome);
    std::string input_;
    bool terminal_;
    std::string slave_path_;
    std::string directory_;
    int input_fd_ = -1;
    int out_read_ = -1;
    int out_write_ = -1;
    int err_read_ = -1;
    int err_write_ = -1;
    int master_ = -1;
    int slave_ = -1;  // held open between runs, so that the terminal keeps its settings
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
};

}  // namespace bench
