#include "tests/harness/case_table.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/harness/run_program.h"

namespace harness {

std::vector<case_row> load_cases(const std::string& program) {
    const std::string path = DAYSTEP_SOURCE_DIR "/tests/" + program + "/cases.tsv";
    std::ifstream file(path);
    if (!file) throw std::runtime_error(path + " not found");
    std::vector<case_row> rows;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::stringstream fields(line);
        std::string input, output, status;
        if (!std::getline(fields, input, '\t') || !std::getline(fields, output, '\t') ||
            !std::getline(fields, status, '\t'))
            throw std::runtime_error(path + ": a row with fewer than three fields: " + line);
        case_row row;
        row.input = unescaped(input);
        row.status = std::stoi(status);
        row.reported_error = output.rfind("report ", 0) == 0 ? std::stoi(output.substr(7)) : 0;
        if (row.reported_error == 0) row.output = unescaped(output);
        rows.push_back(row);
    }
    if (rows.empty()) throw std::runtime_error(path + " holds no row");
    return rows;
}

}  // namespace harness
