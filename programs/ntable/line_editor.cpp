// The keyboard line input's editing rules.
#include "programs/ntable/line_editor.h"

#include "console/common/control_codes.h"

namespace screen {

using common::carriage_return;
using common::line_feed;

line_state take_key(typed_line& line, const key& k, window& w, changes& out) {
    switch (k.kind) {
        case key_kind::enter:
            // No room check is needed: typing stops at 126 characters, so CR LF land at indexes
            // 126 and 127 at the latest, provided an ended line is not passed in again.
            line.text[line.length++] = carriage_return;
            line.text[line.length++] = line_feed;
            write_bytes(w, line.text + line.length - 2, 2, out);  // the line end, echoed
            return line_state::ended;
        case key_kind::backspace:
            // At length 0 the decrement would wrap to 65535, and the screen would back up over
            // what stood before the input.
            if (line.length != 0) {
                --line.length;
                back_up(w, out);
            }
            return line_state::open;
        case key_kind::character:
            if (k.code >= 32 && line.length < line_limit) {
                line.text[line.length++] = k.code;
                write_byte(w, k.code, out);
            }
            return line_state::open;
        case key_kind::no_code:
            return line_state::open;
    }
    return line_state::open;
}

}  // namespace screen
