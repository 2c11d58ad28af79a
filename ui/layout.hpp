// layout.hpp -- fills the window model with every control's place, text and look.
#pragma once

#include "core/screen.hpp"

namespace karnea {

class FontLibrary;

constexpr int kWindowWidth = 481;
constexpr int kWindowHeight = 446;

void BuildScreen(Screen& s);
// Labels laid out with no box take the size of their text.
void ApplyAutoSize(Screen& s, FontLibrary* fonts);

}  // namespace karnea
