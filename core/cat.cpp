// cat.cpp -- the cat: fire latches, flight with inertia, its sprite, and its shots.
#include "core/cat.hpp"

namespace karnea {

void StepCat(Game&) {}

void StepShots(Game&) {}

}  // namespace karnea
