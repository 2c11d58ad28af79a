// scoring.cpp -- AwardKill, GainExp, the level-up and the level blast.
#include "core/scoring.hpp"

namespace karnea {

void AwardKill(Game&, i32, i32, i32) {}

void GainExp(Game&) {}

}  // namespace karnea
