// status_panel.hpp -- the run's numbers in the status panel, and the two scoring timers.
#pragma once

#include <string>

#include "core/game.hpp"

namespace karnea {

std::string StatusText(const GameState& st);
void RefreshStatusText(Game& g);
// combo_time runs down by 2 a frame; at 0 the combo lapses to 1. Then combo_text and its gauge.
void DecayCombo(Game& g);
// lv_bonus_time runs down by 1 a frame; at 0 the bonus lapses to 1. Then lv_bonus_text and its
// gauge.
void DecayLevelBonus(Game& g);
void RefreshLevelText(Game& g);

}  // namespace karnea
