// quit_box.cpp -- the question whether to quit.
#include "ui/screens/quit_box.hpp"

#include <utility>

namespace karnea {

namespace {

class QuitScreen final : public MessageScreen {
public:
    explicit QuitScreen(std::function<void()> quit)
        : MessageScreen(MessageBox{"終了しますか？", MessageButtons::kYesNo,
                                   [quit = std::move(quit)](MessageAnswer a) {
                                       if (a == MessageAnswer::kYes && quit) quit();
                                   },
                                   1, true}) {}
};

}  // namespace

std::unique_ptr<MessageScreen> QuitBox(std::function<void()> quit) {
    return std::make_unique<QuitScreen>(std::move(quit));
}

bool IsQuitBox(const WindowScreen& screen) {
    return dynamic_cast<const QuitScreen*>(&screen) != nullptr;
}

}  // namespace karnea
