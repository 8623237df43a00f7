// The interrupt protocol (interrupt_protocol.h) carried out for a system whose notice of an
// interrupt runs on the program's own thread: SIGINT's handler on Linux, which lands between two
// of the program's instructions, and DOS's interrupt 23h, which DOS raises only inside a call of
// the program. The handler then never runs beside a step of the layer, so no word is shared by
// two threads and the states are three flags: waiting_in_read and exit_begun here, and the
// layer's flag of a noticed interrupt (interrupt_noticed), which lives where the layer reads it
// with a load and is handed to each step. Running is none of them set; acted on is the notice
// taken back as the layer's interrupt handler is called (it takes the exit path, which begins the
// exit, and does not return).
//
// Flag is the type of a flag that the handler reads: int on Linux, as sig_atomic_t is there; bool
// on DOS, a byte, in fewer bytes of code. Each system keeps its own mechanics (when a read
// waits, what a write cut short returns) and moves the states only through these steps.
#pragma once

namespace common::interrupt {

template <typename Flag>
class on_own_thread {
public:
    // The system's notice, in its handler: while a read waits it is acted on at once, so that a
    // read that would wait for ever ends; otherwise it is noted for the layer's next step. Once
    // the exit has begun (or the notice is already noted) it changes nothing.
    void notice(volatile int& noticed, void (*act)()) {
        if (exit_begun_) return;
        if (waiting_in_read_) act();
        noticed = 1;
    }

    // A noted interrupt acted on, unless the exit has begun.
    void act_on(volatile int& noticed, void (*act)()) {
        if (noticed && !exit_begun_) {
            noticed = 0;
            act();
        }
    }

    // Around a read's wait: a notice meanwhile is acted on by the handler itself. The read
    // touches no output state, so the exit path may run from inside it.
    void begin_waiting() { waiting_in_read_ = true; }
    void end_waiting() { waiting_in_read_ = false; }

    void begin_exit() { exit_begun_ = true; }
    bool exit_begun() const { return exit_begun_; }

private:
    volatile Flag waiting_in_read_;
    volatile Flag exit_begun_;
};

}  // namespace common::interrupt
