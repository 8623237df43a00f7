// The screen layer of ntable: the DOS-style layer's standard input and output re-bound to the
// keyboard and the text screen, through the streams' replaceable operations, so that the same
// read and write operations reach them and the DOS-style layer learns nothing about screens. The
// keyboard and the screen are the system side's (screen_system.h): on Linux the
// controlling terminal, on DOS the BIOS's, on Windows the console.
#pragma once

namespace screen {

// Start-up, called by the main body right after console_start. Opens the keyboard and the screen,
// switches Ctrl-Break watching on (from here to the end of the run), sets the keyboard's mode,
// takes the screen's size, takes the text attribute into use and re-binds the streams. With no
// screen (no controlling terminal) the run ends with run-time error 152 (device not ready) at the
// main body's first statement.
[[gnu::noinline]] void start_screen();

// Every cell blank in the text attribute, the cursor at the top-left cell.
void clear_screen();

}  // namespace screen
