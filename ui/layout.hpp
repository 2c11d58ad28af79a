// layout.hpp -- fills the window model with every control's place, text and look.
#pragma once

#include "core/screen.hpp"

namespace karnea {

class FontLibrary;

void BuildScreen(Screen& s);
// Labels laid out with no box take the size of their text.
void ApplyAutoSize(Screen& s, FontLibrary* fonts);

}  // namespace karnea
