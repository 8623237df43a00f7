// The drawing of the screen model on a screen of cells, each a character code and an attribute:
// the BIOS text screen of the DOS side and the console of the Windows side, through the video
// operations of video.h that each of them implements. Every cell written or blanked is in the
// text attribute, the attribute of the cell under the cursor at start-up, which the system side
// finds and gives here. The screen's bytes are code page 437 as they stand: a cell shows the
// byte's own glyph.
#pragma once

#include <stdint.h>

#include "programs/ntable/screen_model.h"

namespace screen::cells {

void draw(const changes& c, uint8_t attribute);

}  // namespace screen::cells
