// sdl_window_test.cpp -- what a real X window shows after each present, read back from the X
// server: the picture scaled by whole pixels, redrawn inside the damage only, with and without
// shared memory between SDL and the server; and the window's points mapped back to the picture's.
#include "platform/sdl/sdl_window.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/support/xvfb_server.hpp"

// Last: Xlib's macros (None, Bool, Status) would rename gtest's own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// SDL's D-Bus connection (made with its X11 video) keeps a buffer past SDL_Quit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace karnea {
namespace {

constexpr int kW = 481;
constexpr int kH = 446;

struct XWindow {
    Display* display = nullptr;
    Window window = 0;
};

XWindow XOf(const SdlWindow& w) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(w.handle(), &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11) {
        return {};
    }
    return {wm.info.x11.display, wm.info.x11.window};
}

// Lets the server map or resize the window to (w, h) and SDL see its events.
bool WaitForSize(const XWindow& x, int w, int h) {
    for (int i = 0; i < 200; ++i) {
        SDL_PumpEvents();
        XWindowAttributes a;
        if (XGetWindowAttributes(x.display, x.window, &a) != 0 && a.width == w && a.height == h &&
            a.map_state == IsViewable) {
            SDL_PumpEvents();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The first window pixel that differs from the picture scaled s times, or "" when none does.
std::string FirstDifference(const XWindow& x, const Bitmap& picture, int s) {
    XImage* shot = XGetImage(x.display, x.window, 0, 0, static_cast<unsigned>(kW * s),
                             static_cast<unsigned>(kH * s), AllPlanes, ZPixmap);
    if (shot == nullptr) return "the window could not be read";
    std::string found;
    for (int y = 0; y < kH * s && found.empty(); ++y) {
        for (int x0 = 0; x0 < kW * s; ++x0) {
            const unsigned long got = XGetPixel(shot, x0, y) & 0xFFFFFF;
            const Color want = picture.at(x0 / s, y / s);
            if (got != want) {
                char line[160];
                std::snprintf(line, sizeof line, "window (%d, %d) is %06lx, picture (%d, %d) %06x",
                              x0, y, got, x0 / s, y / s, want);
                found = line;
                break;
            }
        }
    }
    XDestroyImage(shot);
    return found;
}

void Scribble(Canvas& c, PixelBox box, std::mt19937& rng) {
    for (int y = box.y1; y < box.y2; ++y) {
        for (int x = box.x1; x < box.x2; ++x) {
            c.image().pixels[static_cast<std::size_t>(y) * kW + x] = rng() & 0xFFFFFF;
        }
    }
}

// The window's points map to the game's pixels the picture shows there, s x s each, with the
// picture's corner at (ox, oy); points off the picture are mapped on but reported outside.
void ExpectMouseMapping(const SdlWindow& w, int s, int ox, int oy) {
    struct Case {
        int wx, wy;  // in window pixels
        int x, y;    // the game pixel
        bool inside;
    };
    const Case cases[] = {
        {ox, oy, 0, 0, true},
        {ox + s - 1, oy + s - 1, 0, 0, true},
        {ox + 10 * s + s - 1, oy + 20 * s, 10, 20, true},
        {ox + kW * s - 1, oy + kH * s - 1, kW - 1, kH - 1, true},
        {ox + kW * s, oy, kW, 0, false},
        {ox, oy + kH * s, 0, kH, false},
        {ox - 1, oy, -1, 0, false},
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        EXPECT_EQ(w.ToPicture(c.wx, c.wy, x, y), c.inside) << c.wx << ", " << c.wy;
        EXPECT_EQ(x, c.x) << c.wx << ", " << c.wy;
        EXPECT_EQ(y, c.y) << c.wx << ", " << c.wy;
    }
}

TEST(SdlWindowOnX11, ShowsThePictureScaledAndRedrawsOnlyTheDamage) {
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    struct Case {
        const char* name;
        bool shared_memory;  // the server has MIT-SHM (a remote one has not)
    };
    const Case cases[] = {{"through shared memory", true}, {"pixels in the requests", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        testing::XvfbServer server(k.shared_memory
                                       ? std::vector<std::string>{}
                                       : std::vector<std::string>{"-extension", "MIT-SHM"});
        ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
        setenv("DISPLAY", server.display().c_str(), 1);
        std::string error;
        auto window = SdlWindow::Open("test", kW, kH, error);
        ASSERT_NE(window, nullptr) << error;
        ASSERT_EQ(window->max_scale(), 4) << "the screen fits every scale up to 4";
        const XWindow x = XOf(*window);
        ASSERT_NE(x.display, nullptr);
        int opcode = 0;
        int first_event = 0;
        int first_error = 0;
        EXPECT_EQ(XQueryExtension(x.display, "MIT-SHM", &opcode, &first_event, &first_error) != 0,
                  k.shared_memory);
        std::mt19937 rng(7);
        Canvas c(kW, kH);
        for (const int s : {1, 3, 2, 4}) {
            SCOPED_TRACE("scale " + std::to_string(s));
            window->SetScale(s);
            ASSERT_TRUE(WaitForSize(x, kW * s, kH * s));
            Scribble(c, {0, 0, kW, kH}, rng);
            window->Present(c, FrameDamage{});  // after a resize the window is redrawn whole
            EXPECT_EQ(FirstDifference(x, c.image(), s), "");

            // Boxes inside, at the corners and along the right and bottom edges.
            FrameDamage damage;
            for (const PixelBox b :
                 {PixelBox{10, 20, 60, 31}, PixelBox{0, 0, 1, 1}, PixelBox{kW - 7, 100, kW, kH},
                  PixelBox{200, kH - 1, 333, kH}}) {
                Scribble(c, b, rng);
                damage.Add(b);
            }
            const Bitmap shown = c.image();
            // A change outside the damage stays off the window: only the damage is redrawn.
            Scribble(c, {300, 40, 310, 50}, rng);
            window->Present(c, damage);
            EXPECT_EQ(FirstDifference(x, shown, s), "");
            FrameDamage rest;
            rest.Add({300, 40, 310, 50});
            window->Present(c, rest);
            EXPECT_EQ(FirstDifference(x, c.image(), s), "");
            ExpectMouseMapping(*window, s, 0, 0);
        }
    }
    SDL_Quit();  // and SDL's D-Bus connection with it
}

}  // namespace
}  // namespace karnea
