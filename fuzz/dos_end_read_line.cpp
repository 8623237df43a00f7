// Fuzz target: end_read_line of the DOS-style layer (the line form of a read statement) on its
// real stream code, the input handed over by a memory transfer in chunks of varying size. A fuzz
// input is one byte of chunk plan, then the bytes of standard input.
#include <string>
#include <string_view>

#include "console/common/control_codes.h"
#include "console/dos/layer_state.h"
#include "fuzz/dos_memory_input.h"

namespace {

using namespace dos;
using fuzz::chunk_plan;

constexpr char cr = common::carriage_return, lf = common::line_feed, ctrl_z = common::ctrl_z;

struct skip_outcome {
    uint16_t io_result;
    std::string rest;
    // A number read after the skip, on the same stream: what it gave and what it left.
    int32_t next_value;
    uint16_t next_result;
    std::string next_rest;
    bool operator==(const skip_outcome&) const = default;
};

skip_outcome skip_line(std::string_view bytes, chunk_plan plan, uint16_t pending) {
    fuzz::open_memory_input(bytes, plan);
    io_result = pending;
    end_read_line(input);
    skip_outcome outcome{io_result, fuzz::dos_unread_rest(), 0, 0, {}};
    io_result = 0;
    outcome.next_value = read_number(input);
    outcome.next_result = io_result;
    outcome.next_rest = fuzz::dos_unread_rest();
    return outcome;
}

// What the skip took is one line: no Ctrl-Z in it, and no CR but a last one (or one just before
// a final LF). It stopped early only at a Ctrl-Z, and a CR at its end was not followed by an LF.
void check_one_line_taken(std::string_view input, std::string_view rest) {
    FUZZ_CHECK(input.ends_with(rest));
    std::string_view taken = input.substr(0, input.size() - rest.size());
    FUZZ_CHECK(taken.find(ctrl_z) == std::string_view::npos);
    size_t first_cr = taken.find(cr);
    if (first_cr == std::string_view::npos) {
        FUZZ_CHECK(rest.empty() || rest[0] == ctrl_z);
        return;
    }
    const bool cr_last = first_cr + 1 == taken.size();
    const bool cr_lf_last = first_cr + 2 == taken.size() && taken.back() == lf;
    FUZZ_CHECK(cr_last || cr_lf_last);
    if (cr_last) FUZZ_CHECK(rest.empty() || rest[0] != lf);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const chunk_plan plan{data[0]};
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

    skip_outcome got = skip_line(input, plan, 0);
    FUZZ_CHECK(got.io_result == 0);  // the end of the input is no error
    check_one_line_taken(input, got.rest);
    // Where the input is cut between reads changes nothing, also for the read after the skip.
    FUZZ_CHECK(got == skip_line(input, fuzz::one_byte_chunks, 0));
    FUZZ_CHECK(got == skip_line(input, fuzz::whole_buffers, 0));
    // The stream is left as a fresh one over the rest would be.
    fuzz::open_memory_input(got.rest, plan);
    FUZZ_CHECK(read_number(dos::input) == got.next_value);
    FUZZ_CHECK(dos::io_result == got.next_result);
    FUZZ_CHECK(fuzz::dos_unread_rest() == got.next_rest);

    // A pending result: nothing is skipped.
    skip_outcome held = skip_line(input, plan, 101);
    FUZZ_CHECK(held.io_result == 101 && held.rest == input);
    return 0;
}
