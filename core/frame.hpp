// frame.hpp -- the frame gate, GameTick and StepFrame: one game frame in its fixed order.
#pragma once

#include "core/game.hpp"

namespace karnea {

class FontLibrary;

constexpr double kFrameGateMs = 60.0;
// The gate's period in days, rounded once to a double; the gate adds it with ExactSum, so that
// next_frame_at (which every replay check hashes) has the same bits on every processor.
constexpr double kFrameGateDays = kFrameGateMs / kMsPerDay;

// Sizes the three 300 x 400 surfaces and gives them the fonts.
void InitSurfaces(Surfaces& sf, FontLibrary* fonts);
// The timer tick's gate: at most one frame per tick, frames at least 60 ms apart; while
// paused the gate still moves on but no frame runs.
void RunFrameGate(Game& g);
// One game frame: counters, clamps, decays, status panel, then StepFrame.
void GameTick(Game& g);
void StepFrame(Game& g);

}  // namespace karnea
