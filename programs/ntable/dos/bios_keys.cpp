/*
 * Sorts a BIOS key word by its character byte, consulting the scan code only for E0h.
 */
#include "programs/ntable/dos/bios_keys.h"

#include "console/common/control_codes.h"

namespace screen {

key bios_key(uint16_t ax) {
    const auto code = static_cast<uint8_t>(ax & 0xFF);
    const auto scan_code = static_cast<uint8_t>(ax >> 8);
    // 4BE0h (grey Left) stops here, while 00E0h goes on to become character 224; Ctrl-Break's
    // queued 0000h stops here too.
    if (code == 0 || (code == 0xE0 && scan_code != 0)) return {key_kind::no_code, 0};
    if (code == common::carriage_return) return {key_kind::enter, 0};
    if (code == common::backspace) return {key_kind::backspace, 0};
    return {key_kind::character, code};
}

}  // namespace screen
