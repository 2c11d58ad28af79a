// stage.hpp -- the stage schedule, the bonus items, the stage tally and NextStage.
// Implemented in stage.cpp (tally, NextStage), schedule.cpp (StepSchedule) and items.cpp
// (StepItems).
#pragma once

#include "core/game.hpp"

namespace karnea {

// Frame step 4: the tally texts on bak from distance 1010.
void DrawTallyTexts(Game& g);
// Frame step 7: spawns by stage, distance and frame.
void StepSchedule(Game& g);
// Frame step 8: bonus items fall, are drawn and picked up.
void StepItems(Game& g);
// Frame step 14, at distance 1080: the zoom wipe and the next stage.
// The distance at which a frame ends its stage with NextStage.
constexpr i32 kStageEndKm = 1080;
void NextStage(Game& g);
// One of the stages' five songs, drawn from the random source, as a new stage starts with.
void PlayStageMusic(Game& g);

}  // namespace karnea
