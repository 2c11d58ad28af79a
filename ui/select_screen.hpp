// select_screen.hpp -- the character select screen: portraits, profile, cursor and arrow.
#pragma once

#include <string>

#include "core/game.hpp"

namespace karnea {

// The profile text of cat 0..8 (the awakened one when its flag is non-zero).
std::string CatProfile(const tmy& my, int index);
void ShowCatProfile(Game& g, int index);
// Opens the select panel from the title: "1.wav", the panel, "cats.mid".
void OpenSelectScreen(Game& g);
// Left (-1) or Right (+1) on the select screen.
void MoveSelectCursor(Game& g, int step);
// The tick's arrow: placed at the cursor's portrait and blinking.
void StepSelectArrow(Game& g);
// Portraits 3..8 shown or hidden by the stored hi-score.
void RefreshPortraits(Game& g);
// The portrait control of cat 0..8.
Ctl PortraitOf(int cat);
// Points the portraits at the cat sprites they show.
void AttachPortraits(Screen& s, const std::array<Bitmap, 9>& sprites);

}  // namespace karnea
