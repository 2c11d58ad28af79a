// bosses.cpp -- the boss and elite scripts as tables of age rows plus their extra rules.
#include "core/bosses.hpp"

namespace karnea {

bool HasBossScript(i32 kind) {
    switch (kind) {
        case 3: case 4: case 5: case 8: case 13: case 14: case 32:
        case 19: case 21: case 31: case 33: case 34:
            return true;
        default:
            return false;
    }
}

void RunBossScript(Game&, te&) {}

}  // namespace karnea
