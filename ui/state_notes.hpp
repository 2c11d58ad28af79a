// state_notes.hpp -- the notes the window lays over the play field when the game waits for the
// player: paused, over, or at the ending's last stretch. Drawn on the window's picture only,
// after the game's own, so the field's surfaces never hold them.
#pragma once

#include "core/game.hpp"
#include "platform/canvas.hpp"

namespace karnea {

enum class StateNote { kNone, kPause, kGameOver, kBackToTitle };

// Ticks after the game ends before "GAME OVER" shows: the over sound has its moment first.
constexpr int kGameOverNoteTicks = 16;

// The note for the state: over_ticks counts the ticks since the run ended.
StateNote StateNoteFor(const GameState& st, const Screen& screen, int over_ticks);

// A run's screen shows (the title and all its pages are hidden).
bool RunScreenShowing(const Screen& screen);
// The title screen itself shows: no select screen or title page over it.
bool TitleScreenShowing(const Screen& screen);

// The note on a dark translucent band across the play field; nothing for kNone.
void DrawStateNote(Canvas& client, StateNote note);

// Darkens a box of the picture to `keep`/256 of its brightness.
void DarkenBox(Canvas& c, int x1, int y1, int x2, int y2, int keep);

}  // namespace karnea
