// options_screen.hpp -- the options: the volumes, mute, scale, fullscreen, the language and the
// key bindings, each change taking effect at once through the window's OptionsHost. Opened
// from the title (its OPTIONS label, or O) and from a paused run (O), which stays paused under
// it; Escape or B goes back. The bindings page waits for the next key or button for the
// chosen cell (Escape or Start stops waiting, Enter empties it, 5 s without one gives up).
#pragma once

#include <string>
#include <string_view>

#include "ui/options_host.hpp"
#include "ui/screens/screen_look.hpp"
#include "ui/screens/window_screen.hpp"

namespace karnea {

class FrontEnd;

// The title's OPTIONS label, above REPLAY.
constexpr ScreenBox kOptionsLabel{16, 280, 154, 313};

// Kept on the stack: the title's label, and the key that opens the options.
class OptionsOpener final : public WindowScreen {
public:
    bool BesideGame() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    void Draw(FrontEnd& fe, Canvas& c) override;
};

class OptionsScreen final : public WindowScreen, public KeyCatcher {
public:
    enum class Page { kMain, kBindings };
    enum class Waiting { kNone, kKey, kButton };
    // The main page's rows, in order.
    enum Row { kMusic, kEffects, kMute, kScale, kFullscreen, kLanguage, kBindingsRow, kReset };
    static constexpr int kMainRows = 8;
    // A binding's cells: its two keys and its button.
    static constexpr int kCells = 3;
    // Ticks of 62.5 ms: 5 s.
    static constexpr int kWaitTicks = 80;

    explicit OptionsScreen(FrontEnd& fe);
    ~OptionsScreen() override;
    OptionsScreen(const OptionsScreen&) = delete;
    OptionsScreen& operator=(const OptionsScreen&) = delete;

    // Opens it over whatever the window shows (nothing without an OptionsHost).
    static void OpenOn(FrontEnd& fe);
    // The open one, or nullptr.
    static OptionsScreen* Find(FrontEnd& fe);

    bool Covers() const override { return true; }
    bool Key(FrontEnd& fe, int key) override;
    bool Pad(FrontEnd& fe, PadKey button, int& key) override;
    bool MouseDown(FrontEnd& fe, int x, int y) override;
    bool MouseMove(FrontEnd& fe, int x, int y) override;
    bool Wheel(FrontEnd& fe, int steps) override;
    void Tick(FrontEnd& fe) override;
    void Draw(FrontEnd& fe, Canvas& c) override;

    // KeyCatcher: the key or button for the chosen cell.
    bool Catching() const override { return waiting_ != Waiting::kNone; }
    void CatchKey(int sdl) override;
    void CatchButton(int button) override;

    // Chooses a row by its name: a main row ("music", "effects", "mute", "scale", "fullscreen",
    // "language", "bindings", "reset") or a binding ("shot") with its cell ("key1", "key2",
    // "pad"), opening its page. False for no such row.
    bool Choose(std::string_view row, std::string_view cell = "key1");

    Page page() const { return page_; }
    std::string RowName() const;
    std::string_view CellName() const;
    Waiting waiting() const { return waiting_; }
    const std::string& message() const { return message_; }

    static std::string_view MainRowName(int row);

private:
    void Move(int rows);
    void Change(int direction);  // Left (-1) or Right (+1) on the main page
    void Activate();             // Enter
    void Back();
    void Say(std::string text) { message_ = std::move(text); }
    void PlaySound();
    void StartWaiting();
    void PutKey(int sdl);
    void PutButton(int button);
    void StoreBindings(const Bindings& b, const std::string& said);
    void DrawMain(Canvas& c);
    void DrawBindings(Canvas& c);
    int BindingCount() const;
    bool CellFixed(int binding, int cell) const;

    FrontEnd& fe_;
    OptionsHost& host_;
    Page page_ = Page::kMain;
    int row_ = 0;   // on the page shown
    int cell_ = 0;  // on the bindings page
    int top_ = 0;   // the first binding shown
    Waiting waiting_ = Waiting::kNone;
    int wait_ticks_ = 0;
    std::string message_;
};

}  // namespace karnea
