// layout.hpp -- fills the window model with every control's place, text and look.
#pragma once

#include "core/screen.hpp"

namespace karnea {

class FontLibrary;

constexpr int kWindowWidth = 481;
constexpr int kWindowHeight = 446;

// The game's green look, shared by the window's controls and the screens and boxes drawn over
// them (ui/screens/).
constexpr Color kPanelGreen = 0x102914;  // the panels and boxes
constexpr Color kFrameGreen = 0x00A800;  // their frames
constexpr Color kLime = 0x00FF00;
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kPageGreen = 0x002000;  // a page over the whole window, a note's band

void BuildScreen(Screen& s);
// Labels laid out with no box take the size of their text.
void ApplyAutoSize(Screen& s, FontLibrary* fonts);

}  // namespace karnea
