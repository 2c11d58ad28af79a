// help_box.hpp -- the F1 help box listing every key, and the title screen's one-line hint.
// Their texts are the tables of key_guide.cpp.
#pragma once

#include "platform/canvas.hpp"

namespace karnea {

// The hint line along the title screen's bottom edge, left of the title art.
void DrawTitleHints(Canvas& client);

// The help box over the whole window.
void DrawHelpBox(Canvas& client);

}  // namespace karnea
