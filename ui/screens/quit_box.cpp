// quit_box.cpp -- the question whether to quit.
#include "ui/screens/quit_box.hpp"

#include <utility>

namespace karnea {

std::unique_ptr<MessageScreen> QuitBox(std::function<void()> quit) {
    MessageBox box{"終了しますか？", MessageButtons::kYesNo,
                   [quit = std::move(quit)](MessageAnswer a) {
                       if (a == MessageAnswer::kYes && quit) quit();
                   }};
    box.focus = 1;  // on No
    box.holds_game = true;
    return std::make_unique<MessageScreen>(std::move(box));
}

}  // namespace karnea
