// The screen layer of ntable: the DOS-style layer's standard input and output re-bound to the
// keyboard and the text screen of the controlling terminal, through the streams' replaceable
// operations, so that the same read and write operations reach them and the DOS-style layer
// learns nothing about screens.
#pragma once

namespace screen {

// Start-up, called by the main body right after console_start. Opens the controlling terminal,
// installs the handlers (Ctrl-Break watching is on from here to the end of the run), sets the
// terminal's mode, takes its size, sets the text attribute and re-binds the streams. With no controlling terminal the run
// ends with run-time error 152 (device not ready) at the main body's first statement.
[[gnu::noinline]] void start_screen();

// Every cell blank in the text attribute, the cursor at the top-left cell.
void clear_screen();

}  // namespace screen
