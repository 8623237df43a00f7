// Where a layer's memory-backed input transfer takes its fills from, for the tests and the fuzz
// targets that run a layer's real stream code in process: each fill is some bytes, or a failed
// read with its error number, in turn. The transfers themselves are each layer's
// (tests/dos/memory_input.h, tests/win32/memory_input.h).
#pragma once

#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

namespace memory {

class fill_source {
public:
    virtual ~fill_source() = default;
    // Copies the next fill, at most capacity bytes, into buffer and returns its length; a failed
    // read sets failure (0 for none) and delivers nothing. No bytes and no failure: the end of the
    // input.
    virtual uint32_t next(uint8_t* buffer, uint32_t capacity, uint32_t& failure) = 0;
};

struct fill {
    std::string bytes;
    uint32_t failure = 0;
};

// The fills of a test's script in turn, then the end of the input.
class scripted_fills final : public fill_source {
public:
    std::vector<fill> fills;

    void restart(std::vector<fill> script) {
        fills = std::move(script);
        taken_ = 0;
    }

    uint32_t next(uint8_t* buffer, uint32_t capacity, uint32_t& failure) override {
        if (taken_ == fills.size()) return 0;
        const fill& f = fills[taken_++];
        failure = f.failure;
        if (f.failure != 0) return 0;
        const uint32_t count = f.bytes.size() < capacity ? static_cast<uint32_t>(f.bytes.size()) : capacity;
        memcpy(buffer, f.bytes.data(), count);
        return count;
    }

private:
    size_t taken_ = 0;
};

// What a memory input saw of its fills: how many the layer asked for, and whether it asked for
// one while its buffer still held unread bytes (a fill ahead of need: from a terminal or an open
// pipe it would wait for input the program may never use).
struct fill_record {
    size_t calls = 0;
    bool ahead_of_need = false;
};

}  // namespace memory
