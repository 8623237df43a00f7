// The keyboard interrupt's protocol, the same in both layers and on every system: its states, in
// the order a run passes through them, and what moves a run from one to the next. Each system's
// implementation keeps its own mechanics (DOS's interrupt 23h, SIGINT, the console control handler
// on its own thread) and names the states as they are here: interrupt_on_own_thread.h carries them
// out for Linux and DOS, the Windows plumbing in one word that its control thread shares.
//
// - running: the layer runs. The system's notice of an interrupt (its handler) only notes it, in
//   the layer's flag interrupt_noticed where the layer reads one: the state becomes noticed.
// - waiting_in_read: the layer waits in a read, which touches no output state. A notice is acted
//   on at once, by the handler itself (the layer's interrupt handler, which takes the exit path),
//   so that a read that would wait for ever ends at once. The read's end goes back to running.
// - noticed: a noted interrupt waits. Every operation of the layer looks (the DOS-style layer reads
//   the flag, a load, not a call; the Win32-style layer calls act_on_interrupt at once) and
//   calls act_on_interrupt, which acts on it; so does a read before it waits, and a
//   write that the interrupt cut short, once it has kept the rest of its bytes waiting (a write
//   never ends in the handler: its bytes taken must not be handed on twice). A further notice
//   changes nothing.
// - acted_on: the layer's interrupt handler runs the exit path.
// - exit_begun: the exit path has begun (begin_exit, by any way out; exit_begun tells it): a
//   notice changes nothing.
#pragma once

#include <stdint.h>

namespace common::interrupt {

enum state : uint8_t { running, waiting_in_read, noticed, acted_on, exit_begun };

}  // namespace common::interrupt
