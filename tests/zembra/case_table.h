// zembra's case table, read from cases.tsv beside this file, so that every build of zembra (and
// every way of running it) is held to the same rows.
#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/harness/run_program.h"

namespace zembra_cases {

struct row {
    std::string input;
    std::string output;   // the exact bytes, when no report is expected
    int reported_error;   // the report's error number, or 0
    int status;
};

inline std::vector<row> load() {
    std::ifstream file(DAYSTEP_SOURCE_DIR "/tests/zembra/cases.tsv");
    if (!file) throw std::runtime_error("cases.tsv not found");
    std::vector<row> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string input, output, status;
        std::getline(fields, input, '\t');
        std::getline(fields, output, '\t');
        std::getline(fields, status, '\t');
        row r;
        r.input = harness::unescaped(input);
        r.status = std::stoi(status);
        r.reported_error = output.rfind("report ", 0) == 0 ? std::stoi(output.substr(7)) : 0;
        if (r.reported_error == 0) r.output = harness::unescaped(output);
        rows.push_back(r);
    }
    return rows;
}

}  // namespace zembra_cases
