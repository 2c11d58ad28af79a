// fakes.cpp -- sets up the test game's surfaces.
#include "tests/support/fakes.hpp"

#include "core/frame.hpp"

namespace karnea::testing {

TestGame::TestGame() { InitSurfaces(game->sf, nullptr); }

}  // namespace karnea::testing
