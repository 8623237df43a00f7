// What the fuzz targets share: the check that stops a run on a broken property, and a memory
// source of fills that hands the input to a layer's memory input in chunks whose sizes follow a
// plan.
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <string_view>

#include "tests/harness/memory_fills.h"

namespace fuzz {

[[noreturn]] inline void broken(const char* property, const char* file, int line) {
    fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    abort();
}

#define FUZZ_CHECK(condition) \
    ((condition) ? void() : ::fuzz::broken(#condition, __FILE__, __LINE__))

// How the input is cut into transfers. Seed 0 hands over one byte at a time, seed 255 as much as
// the buffer takes; any other seed draws sizes from 1 to the buffer's size, mostly small ones, so
// that numbers and line ends fall across refills.
struct chunk_plan {
    uint8_t seed;
};
constexpr chunk_plan one_byte_chunks{0};
constexpr chunk_plan whole_buffers{255};

class chunked_source final : public memory::fill_source {
public:
    void start(std::string_view bytes, chunk_plan plan) {
        bytes_ = bytes;
        taken_ = 0;
        plan_ = plan;
        state_ = 0x9E3779B9u * (plan.seed + 1u);
    }

    // Copies the next chunk, at most capacity bytes, into buffer; 0 only at the end of the input.
    // Never fails.
    uint32_t next(uint8_t* buffer, uint32_t capacity, uint32_t& failure) override {
        failure = 0;
        size_t count = next_size(capacity);
        if (count > bytes_.size() - taken_) count = bytes_.size() - taken_;
        memcpy(buffer, bytes_.data() + taken_, count);
        taken_ += count;
        return static_cast<uint32_t>(count);
    }

    // The bytes that no transfer has handed over yet.
    std::string_view remaining() const { return bytes_.substr(taken_); }

private:
    uint32_t next_size(uint32_t capacity) {
        if (plan_.seed == one_byte_chunks.seed) return 1;
        if (plan_.seed == whole_buffers.seed) return capacity;
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        uint32_t limit = (state_ & 3) != 0 ? 8 : capacity;
        return 1 + (state_ >> 2) % limit;
    }

    std::string_view bytes_;
    size_t taken_ = 0;
    chunk_plan plan_{};
    uint32_t state_ = 0;
};

// Every byte the stream has not consumed: what is left in its buffer, then what the source has
// not handed over.
template <typename Stream>
std::string unread_rest(const Stream& stream, const chunked_source& source) {
    FUZZ_CHECK(stream.position <= stream.end && stream.end <= sizeof stream.buffer);
    std::string rest(reinterpret_cast<const char*>(stream.buffer + stream.position),
                     stream.end - stream.position);
    rest += source.remaining();
    return rest;
}

}  // namespace fuzz
