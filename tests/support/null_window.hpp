// null_window.hpp -- a window port that shows nothing and waits for nothing, counting presents.
#pragma once

#include "ui/front_end.hpp"

namespace karnea::testing {

class NullWindow final : public WindowPort {
public:
    int presents = 0;
    void Present(const Canvas&, const FrameDamage&) override { ++presents; }
    void Sleep(int) override {}
};

}  // namespace karnea::testing
