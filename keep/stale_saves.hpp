// stale_saves.hpp -- what a save cut short by a kill leaves behind, cleared at start-up.
#pragma once

#include <string>

namespace karnea {

// Removes, from the folders under `root` the game keeps its files in, the temporary files that
// an interrupted save of one of those files left (RemoveStaleTemps). Call only while holding
// the records lock. The number removed.
int RemoveStaleSaves(const std::string& root);

}  // namespace karnea
