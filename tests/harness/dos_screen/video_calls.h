// The BIOS video services that the screen tools call (interrupt 10h), and the screen's size as
// the BIOS reports it. The tools reach the screen only this way, never through ntable's code.
#pragma once

#include <stdint.h>

#include "tests/harness/dos_runner/dos.h"

namespace screen_tools {

struct video_registers {
    uint16_t ax, bx, cx, dx;
};

inline video_registers video_call(video_registers r) {
    asm volatile("pushl %%ebp\n\tint $0x10\n\tpopl %%ebp"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "memory", "esi", "edi");
    return r;
}

struct screen_size {
    uint8_t columns, rows;
    uint8_t page;  // the active page
};

// Columns and the active page from function 0Fh; rows from the BIOS data area (the last row's
// number, 0040:0084), 25 where it holds none.
inline screen_size size_now() {
    const video_registers mode = video_call({0x0F00, 0, 0, 0});
    const uint8_t last_row = far_byte(0x0040, 0x0084);
    return {static_cast<uint8_t>(mode.ax >> 8), static_cast<uint8_t>(last_row == 0 ? 25 : last_row + 1),
            static_cast<uint8_t>(mode.bx >> 8)};
}

inline void place_cursor(const screen_size& s, uint8_t row, uint8_t column) {
    video_call({0x0200, static_cast<uint16_t>(s.page << 8), 0, static_cast<uint16_t>(row << 8 | column)});
}

}  // namespace screen_tools
