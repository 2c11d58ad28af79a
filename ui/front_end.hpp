// front_end.hpp -- the main window: start-up, the timer tick, input routing, message boxes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game.hpp"
#include "platform/canvas.hpp"
#include "platform/files.hpp"
#include "ui/actions.hpp"
#include "ui/bestiary.hpp"
#include "ui/layout.hpp"
#include "ui/media_log.hpp"
#include "ui/options_host.hpp"
#include "ui/screen_painter.hpp"
#include "ui/screens/help_box.hpp"
#include "ui/screens/message_box.hpp"
#include "ui/screens/options_screen.hpp"
#include "ui/screens/practice.hpp"
#include "ui/screens/window_screen.hpp"
#include "ui/title.hpp"

namespace karnea {

class FontLibrary;

constexpr int kTitleImages = 4;

// What the window needs from the platform around it.
class WindowPort {
public:
    virtual ~WindowPort() = default;
    // The picture to show, and where it may differ from the one presented before it.
    virtual void Present(const Canvas& client, const FrameDamage& damage) = 0;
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

    // FormCreate: start-up in its order. seed: the random seed (drawn from the clock by the
    // caller).
    void FormCreate(std::uint64_t seed);
    // FormClose: the user closes the window; writes the records and the record sheet. A
    // failed write leaves its error in a message box (OpenMessage) and in close_error(), and
    // the window closes. A my.dat that start-up could not read is not saved over: the box says
    // where the records are and what to do. Then the observer hears of the close (it keeps the
    // run's replay and the table after the records).
    void FormClose();
    // Why the last close did not save the records; empty when it saved them (or was not to).
    const std::string& close_error() const { return close_error_; }
    // Another copy of the game keeps the records: the close saves nothing.
    void KeepRecordsUnsaved() { save_records_ = false; }
    // Before FormCreate: this front end plays a recorded run back. Its start-up reads neither
    // records file (the records come from the replay, the name table stays empty) and opens no
    // box for what today's files hold (the player opens the recorded ones); its close saves
    // nothing. The title pictures are still read, for the eye only.
    void PlayBack() {
        playback_ = true;
        save_records_ = false;
    }
    // The file operations the records go through (the real file system unless a test says).
    void UseFileOps(FileOps& io) { io_ = &io; }
    // FormDestroy: frees the sprites.
    void FormDestroy();

    // Timer1Timer: one timer tick.
    void Tick();

    // Keyboard: to the open message box if there is one, else the game's handlers.
    void KeyDown(int key);
    // The key's repeat while held: KeyDown, but the help, quit and box keys act once a press,
    // so an arrow held through a run does not move the focus of the box it opens.
    void KeyRepeat(int key);
    void KeyUp(int key);
    // Mouse at window client coordinates.
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    // The wheel: only the lists of a screen that covers the window scroll with it.
    void MouseWheel(int steps);
    // The topmost showing control under a point, or Ctl::None.
    Ctl HitTest(int x, int y) const;

    // Message boxes: the newest one takes input; answering it runs its continuation. Left and
    // Right (or Tab) move a box's focus, Enter presses the focused button, Y answers Yes, N
    // and Escape No. A Yes/No box starts on No: each question the game asks (quit, reset the
    // records) undoes something.
    const MessageBox* OpenMessage() const;
    // The texts of the boxes open now, the oldest first.
    std::vector<std::string> OpenMessageTexts() const;
    // False when no box is open or the answer does not fit its buttons.
    bool Answer(MessageAnswer answer);

    // Draws the whole client area.
    const Canvas& Render();
    // Where the pictures Render returned since the last call may differ from the picture
    // before them: what the window must look at to show the last one. Clears it.
    FrameDamage TakeDamage();

    // The help box shows (F1); keys other than its own go nowhere while it does.
    bool HelpOpen() const { return help_.open(); }
    // The player said Yes to "終了しますか？": the window should close as its close button does.
    bool QuitRequested() const { return quit_requested_; }
    // Asks whether to quit, in a Yes/No box.
    void AskQuit();

    // Host
    void Repaint() override;
    void Sleep(int ms) override;
    void ShowMessage(std::string text, MessageButtons buttons,
                     std::function<void(MessageAnswer)> then) override;

    // nullptr stops the reports.
    void SetObserver(InputObserver* observer) { observer_ = observer; }
    // What the options screen changes (the window's settings); nullptr: nothing.
    void SetOptionsHost(OptionsHost* host) { options_host_ = host; }
    OptionsHost* options_host() const { return options_host_; }
    // The window's own key (volume, scale...) as a script presses it: what it did, or "".
    std::string PressWindowKey(WindowKey key) {
        return options_host_ != nullptr ? options_host_->Change(key) : std::string();
    }
    // While the catcher is catching, the keys and buttons go to it before any binding.
    void SetKeyCatcher(KeyCatcher* catcher) { catcher_ = catcher; }
    bool CatchingKeys() const { return catcher_ != nullptr && catcher_->Catching(); }
    void CatchKey(int sdl) {
        if (CatchingKeys()) catcher_->CatchKey(sdl);
    }
    void CatchButton(int button) {
        if (CatchingKeys()) catcher_->CatchButton(button);
    }
    // The next Render paints the whole window anew (its texts' language changed).
    void PaintWhole() { paint_whole_ = true; }
    // The screens: Open puts one on top of the stack, for the front end to own; Keep puts one
    // that lives elsewhere and is always there (practice's line, the title's labels) on it
    // until Drop, under every screen opened on top and over those kept before it.
    void Open(std::unique_ptr<WindowScreen> screen);
    void Keep(WindowScreen& screen);
    void Drop(WindowScreen& screen);
    // The top screen, or nullptr.
    WindowScreen* TopScreen();
    // The open screens that cover the window, closed (each goes once its handler returns).
    void CloseCovering();
    // The front end whose game the window shows: this one, or a covering screen's replay.
    FrontEnd& Shown();
    // A screen covers the window: the game neither ticks nor sees the input.
    bool ScreenCovers() const { return Covering() != nullptr; }

    Game& game() { return *game_; }
    Screen& screen() { return screen_; }
    // The window model alone as the last Render painted it, without the notes drawn over it.
    Bitmap ModelPicture() const;
    Practice& practice() { return practice_; }
    // The window's picture as the last Render left it; its fonts lay out the boxes.
    Canvas& canvas() { return client_; }
    const std::string& root() const { return root_; }
    MediaLog& media_log() { return media_log_; }
    // The folder whose cg/ holds the title pictures, when it is not root (an installed game
    // keeps its records apart from its data). Takes effect at FormCreate.
    void SetPictureFolder(std::string folder) { pictures_ = std::move(folder); }

private:
    // The records and the record sheet, as the close saves them.
    void SaveAtClose();
    void LoadTitleImages();
    void KeyDownInner(int key);
    void MouseDownInner(int x, int y);
    void LoadPortraits();
    // The game waits: the help box or a box of the window's own shows over it.
    bool Held() const;
    // The newest open screen that covers the window, or nullptr.
    WindowScreen* Covering() const;
    // The newest open message box, or nullptr.
    MessageScreen* TopMessage() const;
    // The newest open screen that takes all input (a box, the help), or nullptr.
    WindowScreen* TopModal() const;
    // Offers the input to the open screens from the top down, those beside the game or those
    // of the game; true when one took it.
    template <typename Take>
    bool Offer(bool beside_game, Take take);
    // Takes the screens closed since off the stack, when no handler runs.
    void Prune();
    struct Stacked {
        WindowScreen* screen;
        std::unique_ptr<WindowScreen> owned;  // empty: owned elsewhere
        bool kept;                            // kept under the screens opened on top
    };
    // Puts a screen owned elsewhere on the stack: on top, or kept under the opened ones.
    void Push(WindowScreen& screen, bool on_top);
    // While > 0 a screen's handler may be running: closed screens stay until it returns.
    class Dispatch;
    int dispatching_ = 0;

    std::string root_;
    MediaLog media_log_;  // every media call of the game and the window goes through it
    std::string pictures_;
    Media& media_;
    FontLibrary* fonts_;
    WindowPort& window_;
    Screen screen_;
    std::unique_ptr<Game> game_;
    TitleStrip title_strip_;
    std::array<Bitmap, kTitleImages> title_bak_;
    std::array<Bitmap, 9> portraits_;  // the cat sprites, shown stretched on the select screen
    BestiaryPictures bestiary_;
    // The window model, painted where it changed, with the window's notes and boxes over it;
    // the journal holds what those covered, to be put back before the next paint.
    Canvas client_;
    CanvasJournal drawn_over_;
    ScreenPainter painter_;
    bool paint_whole_ = true;  // something else drew the whole client (a covering screen)
    FrameDamage damage_;       // since the last TakeDamage
    Ctl pressed_ = Ctl::None;  // the control a mouse press landed on, for its click
    InputObserver* observer_ = nullptr;
    FileOps* io_ = &SystemFileOps();
    bool save_records_ = true;
    bool playback_ = false;
    bool records_may_save_ = true;  // false: my.dat is there but could not be read
    std::string records_unreadable_why_;
    std::string close_error_;
    bool quit_requested_ = false;
    int over_ticks_ = 0;  // ticks since the run ended, for the GAME OVER note
    OptionsHost* options_host_ = nullptr;
    KeyCatcher* catcher_ = nullptr;
    Practice practice_;
    OptionsOpener options_opener_;  // the title's OPTIONS label and the O key
    HelpScreen help_;
    std::vector<Stacked> screens_;  // the oldest first
    int input_depth_ = 0;           // > 0 inside an input handler: nested calls are not reported
    InputObserver* Outermost() const { return input_depth_ == 0 ? observer_ : nullptr; }
};

}  // namespace karnea
