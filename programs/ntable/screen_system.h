// The system side of the screen layer: the keyboard, the screen and the Ctrl-Break key of one
// system, behind the operations that the screen layer (screen_layer.cpp) needs. The layer owns
// the screen model and the line editing; a system side only finds its screen's size, draws the
// model's changes, hands out keys and notices Ctrl-Break.
//
// One implementation per system, in the folder named after its host (DAYSTEP_HOST):
//   linux/screen_terminal.cpp  the controlling terminal (terminal.h), its keys decoded from the
//                        bytes it sends (key_decoder.h), the changes drawn as ECMA-48 bytes
//                        (ecma48_drawing.h) and sent as each write or key ends.
//   dos/screen_bios.cpp  the BIOS. The window from interrupt 10h function 0Fh and the BIOS
//                        data area, the text attribute from function 08h with blinking off, the
//                        changes drawn on the text page by cells::draw (cell_drawing.h, through
//                        video.h), keys from interrupt 16h function 00h taken by bios_key
//                        (bios_keys.h), Ctrl-Break noticed by a handler of interrupt 1Bh that only
//                        sets the flag (screen_bios_entry.S).
//   windows/screen_console.cpp  the console (CONOUT$, CONIN$). The window from the screen
//                        buffer's visible window, the text attribute from the cell under the
//                        cursor, the changes drawn by cells::draw through video.h on the
//                        console's cells, keys from its key events taken by console_key
//                        (console_keys.h), Ctrl-Break from the console's control handler.
#pragma once

#include <stdint.h>

#include "programs/ntable/keys.h"
#include "programs/ntable/screen_model.h"

namespace screen::system {

// Opens the keyboard and the screen; false when there are none (Linux: no controlling terminal;
// Windows: no console), which ends the run with run-time error 152 (device not ready).
bool open_screen();

// Ctrl-Break watching on, from here to the end of the run (Linux: the signal handlers; DOS: the
// handler of interrupt 1Bh, its old vector recorded with the other saved vectors, so that the
// exit path puts it back), and the keyboard's mode of the run (Linux: the terminal's mode). The
// text attribute is found here, before anything is drawn.
void start_watching();

struct size {
    uint16_t columns;  // 0 where the screen reports none
    uint16_t rows;
};
size screen_size();

// Whether the size changed since the last call (never on DOS).
bool take_size_change();

// Whether Ctrl-Break was pressed since the last call.
bool take_break_notice();

// Waits for the next key; false when Ctrl-Break ended the wait first. (On DOS the BIOS ends the
// wait itself, with the key 0000h that it queues after Ctrl-Break: a key with no code.)
bool wait_for_key(key& taken);

// Discards the keys typed and not yet taken (DOS: empties the BIOS keyboard buffer).
void discard_typed_keys();

// Draws a list of changes: those of one or more model operations, in order (a write's, a key's
// echo). What is drawn may wait for show_drawn.
void draw(const changes& c);

// Puts everything drawn on the screen, cursor included: called as each write and each key ends.
void show_drawn();

// At the close of standard output, on every way through the exit path: the keyboard's mode of
// before the run (Linux: the terminal's settings; Windows: the console's modes and
// cursor shape; nothing on DOS). The screen is left as it is.
void end_screen();

}  // namespace screen::system
