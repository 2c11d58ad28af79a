// stage.cpp -- the stage schedule, the bonus items, the stage tally and NextStage.
#include "core/stage.hpp"

namespace karnea {

void DrawTallyTexts(Game&) {}

void StepSchedule(Game&) {}

void StepItems(Game&) {}

void NextStage(Game&) {}

}  // namespace karnea
