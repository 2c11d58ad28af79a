// frame_damage_test.cpp -- the window redraws only where the front end says a frame may have
// changed: through every kind of screen, the last picture shown with only the damaged boxes
// copied from the new one must be the new picture.
#include <gtest/gtest.h>

#include <string>

#include "core/cat.hpp"
#include "platform/font.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/game_folder.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"
#include "ui/input.hpp"

namespace karnea {
namespace {

// What a window that trusts the damage shows: the last picture, with the damaged boxes of the
// new one copied over it.
class TrustingWindow {
public:
    // "" when the shown picture is the new one, else where it is not.
    std::string Show(const Bitmap& now, const FrameDamage& damage) {
        if (shown_.pixels.size() != now.pixels.size() || damage.whole()) {
            shown_ = now;
        } else {
            for (const PixelBox& b : damage.boxes()) {
                for (int y = std::max(b.y1, 0); y < std::min(b.y2, now.height); ++y) {
                    for (int x = std::max(b.x1, 0); x < std::min(b.x2, now.width); ++x) {
                        shown_.pixels[static_cast<std::size_t>(y) * now.width + x] = now.at(x, y);
                    }
                }
            }
        }
        for (int y = 0; y < now.height; ++y) {
            for (int x = 0; x < now.width; ++x) {
                if (shown_.at(x, y) != now.at(x, y)) {
                    return "stale pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
                }
            }
        }
        return "";
    }

private:
    Bitmap shown_;
};

TEST(FrameDamage, TheDamageHoldsEveryChangeThroughTheScreens) {
    const testing::GameFolder root;
    FontLibrary fonts(std::string(KARNEA_FONT_DIR) + "/ipagp.ttf",
                      std::string(KARNEA_FONT_DIR) + "/ipag.ttf");
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe(root.path().string(), media, clock, &fonts, port);
    fe.FormCreate(3);
    TrustingWindow window;
    int frame = 0;
    const auto show = [&](const char* where) {
        ++frame;
        // Now and then a picture is taken without being shown (a screenshot): its damage
        // stays for the next one shown.
        if (frame % 7 == 0) fe.Render();
        const Canvas& now = fe.Render();
        ASSERT_EQ(window.Show(now.image(), fe.TakeDamage()), "") << where << ", frame " << frame;
    };
    const auto ticks = [&](int n, const char* where) {
        for (int i = 0; i < n; ++i) {
            fe.Tick();
            show(where);
        }
    };
    const auto key = [&](int k, const char* where) {
        fe.KeyDown(k);
        show(where);
        fe.KeyUp(k);
        show(where);
    };
    show("start-up, with its box");
    while (fe.OpenMessage() != nullptr) fe.Answer(MessageAnswer::kOk);
    ticks(60, "title");
    key(kKeyF1, "help box opens");
    ticks(3, "help box");
    key(kKeyF1, "help box closes");
    key(kKeyEscape, "quit box opens");
    ticks(3, "quit box");
    key(kKeyEscape, "quit box answered No");
    ticks(5, "title again");
    key(kKeyEnter, "to the select screen");
    ticks(10, "select screen");
    key(kKeyRight, "another cat");
    ticks(3, "select screen");
    key(kKeyP, "practice on");
    ticks(3, "practice line");
    key(kKeyP, "practice off");
    key(kKeyEnter, "the run starts");
    fe.KeyDown(kKeyZ);
    ticks(60, "run, shooting");
    key(kKeySpace, "pause");
    ticks(20, "paused");
    key(kKeySpace, "on again");
    ticks(10, "run");
    fe.ShowMessage("テストの箱", MessageButtons::kOk, nullptr);
    ticks(3, "a box over the run");
    fe.Answer(MessageAnswer::kOk);
    ticks(3, "the box gone");
    fe.KeyUp(kKeyZ);
    GameOver(fe.game());
    ticks(40, "game over, its note from the 16th tick");
    key(kKeyX, "back to the title");
    ticks(20, "title after the run");
    fe.FormDestroy();
}

}  // namespace
}  // namespace karnea
