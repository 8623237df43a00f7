// The drawing of the screen model on the BIOS text screen (the DOS side's screen), through the
// video operations of video.h: every cell written or blanked is in the text attribute, the
// attribute of the cell under the cursor at start-up, which the DOS side finds and gives here.
// The screen's bytes are code page 437 as they stand: a cell shows the byte's own glyph.
#pragma once

#include <stdint.h>

#include "programs/ntable/screen_model.h"

namespace screen::bios {

void draw(const changes& c, uint8_t attribute);

}  // namespace screen::bios
