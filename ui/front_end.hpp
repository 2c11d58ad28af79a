// front_end.hpp -- the main window: start-up, the timer tick, input routing, message boxes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "platform/canvas.hpp"
#include "ui/bestiary.hpp"
#include "ui/message_box.hpp"
#include "ui/screen_painter.hpp"

namespace karnea {

class FontLibrary;

constexpr int kWindowWidth = 481;
constexpr int kWindowHeight = 446;
constexpr int kTitleImages = 4;

// Virtual-key codes of the keys the game knows.
enum Key : int {
    kKeyEnter = 13,
    kKeySpace = 32,
    kKeyLeft = 37,
    kKeyUp = 38,
    kKeyRight = 39,
    kKeyDown = 40,
    kKeyX = 88,
    kKeyZ = 90,
    kKeyEscape = 27,  // answers No in a message box; the game ignores it
};

// What the window needs from the platform around it.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    virtual void Present(const Canvas& client) = 0;
    virtual void Sleep(int ms) = 0;
};


// Sees the input and the ticks that reach the window (the replay recorder). Only the outermost
// calls are reported: a key that answers a message box is one key, not a key and an answer.
class InputObserver {
public:
    enum class Mouse { kDown, kUp, kMove };
    virtual ~InputObserver() = default;
    virtual void OnKey(bool down, int key) = 0;
    virtual void OnMouse(Mouse what, int x, int y) = 0;
    virtual void OnAnswer(MessageAnswer answer) = 0;
    virtual void OnClose() = 0;
    virtual void AfterTick() = 0;
};

class FrontEnd final : public Host {
public:
    // root: the folder holding dat/ and cg/.
    FrontEnd(std::string root, Media& media, Clock& clock, FontLibrary* fonts, WindowPort& window);
    ~FrontEnd() override;

    // FormCreate: start-up in its order. seed: the random seed (drawn from the clock by the caller).
    void FormCreate(std::uint64_t seed);
    // FormClose: the user closes the window; writes the records and the record sheet. A
    // failed write leaves its error in a message box (OpenMessage), and the window closes.
    void FormClose();
    // FormDestroy: frees the sprites.
    void FormDestroy();

    // Timer1Timer: one timer tick.
    void Tick();

    // Keyboard: to the open message box if there is one, else the game's handlers.
    void KeyDown(int key);
    void KeyUp(int key);
    // Mouse at window client coordinates.
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    // The topmost showing control under a point, or Ctl::None.
    Ctl HitTest(int x, int y) const;

    // Message boxes: the newest one takes input; answering it runs its continuation.
    const MessageBox* OpenMessage() const;
    // False when no box is open or the answer does not fit its buttons.
    bool Answer(MessageAnswer answer);

    // Draws the whole client area.
    const Canvas& Render();

    // Host
    void Repaint() override;
    void Sleep(int ms) override;
    void ShowMessage(std::string text, MessageButtons buttons,
                     std::function<void(MessageAnswer)> then) override;

    // nullptr stops the reports.
    void SetObserver(InputObserver* observer) { observer_ = observer; }

    Game& game() { return *game_; }
    Screen& screen() { return screen_; }
    const std::string& root() const { return root_; }

private:
    void LoadTitleImages();
    void KeyDownInner(int key);
    void MouseDownInner(int x, int y);
    void LoadPortraits();

    std::string root_;
    Media& media_;
    FontLibrary* fonts_;
    WindowPort& window_;
    Screen screen_;
    std::unique_ptr<Game> game_;
    Canvas title_cg_;
    std::array<Bitmap, kTitleImages> title_bak_;
    std::array<Bitmap, 9> portraits_;  // the cat sprites, shown stretched on the select screen
    BestiaryPictures bestiary_;
    std::vector<MessageBox> messages_;
    Canvas client_;
    ScreenPainter painter_;
    bool drew_messages_ = false;
    Ctl pressed_ = Ctl::None;  // the control a mouse press landed on, for its click
    InputObserver* observer_ = nullptr;
    int input_depth_ = 0;  // > 0 inside an input handler: nested calls are not reported
    InputObserver* Outermost() const { return input_depth_ == 0 ? observer_ : nullptr; }
};

}  // namespace karnea
