// quit_box.hpp -- "終了しますか？": the Yes/No box that asks whether to quit. The game waits
// while it shows, and it starts on No.
#pragma once

#include <functional>
#include <memory>

#include "ui/screens/message_box.hpp"

namespace karnea {

// The box; `quit` runs when the player answers Yes.
std::unique_ptr<MessageScreen> QuitBox(std::function<void()> quit);

}  // namespace karnea
