/*
 * Walks the table of failing streams for one system and one layer, checking each run that the
 * caller's run_row makes. The expectations do not stop the walk, so one failing row does not hide
 * the next.
 */
#include "tests/harness/failing_streams.h"

#include <gtest/gtest.h>

namespace harness {

run_options failing_stream_options(const failing_stream& row, run_options base) {
    base.input = row.input;
    base.output = row.output;
    base.stdin_bytes = "27";
    return base;
}

void expect_failing_streams(by_layer failing_stream::*system, outcome by_layer::*layer,
                            const std::function<run_result(const failing_stream&)>& run_row,
                            report_reader reported_error) {
    for (const failing_stream& row : failing_streams) {
        // Two member pointers pick the cell: under_wine and dos on the "input closed" row give
        // status 161.
        const outcome& cell = row.*system.*layer;
        if (cell.status == 0) continue;  // cannot be made here: the cell says why
        SCOPED_TRACE(std::string(row.name) + (*cell.why != 0 ? std::string(": ") + cell.why : ""));
        const run_result result = run_row(row);
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.status, cell.status);
        if (row.output == output_kind::pipe)
            EXPECT_EQ(reported_error(result.out), cell.status) << escaped(result.out);
        EXPECT_EQ(result.err, "");
    }
}

}  // namespace harness
