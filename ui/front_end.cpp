// front_end.cpp -- start-up and shut-down, the timer tick, input routing and message boxes.
#include "ui/front_end.hpp"

#include <algorithm>
#include <utility>

#include "core/frame.hpp"
#include "core/run.hpp"
#include "keep/records.hpp"
#include "platform/image_io.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/screen_draw.hpp"
#include "ui/screens/quit_box.hpp"
#include "ui/select_screen.hpp"
#include "ui/state_notes.hpp"
#include "ui/title.hpp"
#include "ui/unlocks.hpp"

namespace karnea {

namespace {

// A loader's message with the file's own path taken out, for a box that names the file
// already: "/x/cg/r1.jpg: bad data" and "cannot open /x/cg/r1.jpg" give "bad data" and
// "cannot open".
std::string WithoutPath(std::string message, const std::string& path) {
    // The longer forms go first: removing the bare path at once would leave \": bad data\" with
    // its colon.
    for (const std::string& with : {path + ": ", " " + path, path}) {
        for (std::size_t at; (at = message.find(with)) != std::string::npos;) {
            message.erase(at, with.size());
        }
    }
    return message;
}

}  // namespace

FrontEnd::FrontEnd(std::string root, Media& media, Clock& clock, FontLibrary* fonts,
                   WindowPort& window)
    : root_(std::move(root)),
      media_log_(media),
      media_(media_log_),
      fonts_(fonts),
      window_(window),
      game_(std::make_unique<Game>(screen_, media_, *this, clock)) {
    // The controls are built before anything below sizes them or gives them pictures.
    BuildScreen(screen_);
    ApplyAutoSize(screen_, fonts_);
    client_.Resize(kWindowWidth, kWindowHeight);
    client_.SetFontLibrary(fonts_);
    // The controls get the addresses of bitmaps that belong to this object. FormCreate loads the
    // portraits and bestiary pictures into the same places later, so nothing needs attaching
    // again.
    screen_[Ctl::cg].picture = &game_->sf.cg.image();
    screen_[Ctl::title_cg].picture = title_strip_.shown;
    AttachPortraits(screen_, portraits_);
    AttachBestiaryPictures(screen_, bestiary_);
    // The order of the Keep calls is the stacking order: practice_ lies under options_opener_, so
    // it is ticked and drawn first but offered input last.
    Keep(practice_);
    Keep(options_opener_);
}

FrontEnd::~FrontEnd() = default;

void FrontEnd::FormCreate(std::uint64_t seed) {
    GameState& st = game_->st;
    media_.PreloadSound("1.wav");
    // Seeded ahead of the rest of start-up, so whatever draws from st.rng below starts from the
    // given seed.
    st.rng.Seed(seed);
    // A playback neither reads the player's records nor shows a message about them.
    if (!playback_) {
        const RecordsLoad load = ReadRecordsFiles(st.my, st.name_table, root_, *io_);
        // Remembered until SaveAtClose, which must not overwrite records that could not be read.
        records_may_save_ = load.may_save;
        records_unreadable_why_ = load.why_unreadable;
        // This only puts a box on the stack; start-up goes on without waiting for the answer.
        if (!load.message.empty()) ShowMessage(load.message, MessageButtons::kOk, nullptr);
    }
    media_.PlayMusic("tio.mid");
    PlaceStars(st);
    LoadPortraits();
    LoadBestiaryPictures(media_, bestiary_);
    LoadTitleImages();
    InitSurfaces(game_->sf, fonts_);
    screen_.Show(Ctl::start_box);
}

void FrontEnd::LoadTitleImages() {
    for (int i = 0; i < kTitleImages; ++i) {
        const std::string name = "r" + std::to_string(i + 1) + ".jpg";
        std::string error;
        // A pictures folder, when one is set, replaces the root for the title images.
        const std::string& folder = pictures_.empty() ? root_ : pictures_;
        const std::string path = folder + "/cg/" + name;
        // A picture that fails to load does not stop start-up: each failure gets its own box and
        // the loop goes on. During playback failures stay silent.
        if (!LoadJpeg(path, title_bak_[static_cast<std::size_t>(i)], error) && !playback_) {
            ShowMessage("cg/" + name + ": " + WithoutPath(error, path), MessageButtons::kOk,
                        nullptr);
        }
    }
}

void FrontEnd::LoadPortraits() {
    for (int i = 0; i < 9; ++i) {
        // The first file has no number: i = 0 is my.bmp, i = 1 is my2.bmp and i = 8 is my9.bmp.
        const std::string name = i == 0 ? "my.bmp" : "my" + std::to_string(i + 1) + ".bmp";
        media_.LoadSprite(name, portraits_[static_cast<std::size_t>(i)]);
    }
}

// The records and the record sheet go first: on a full or slow disk what comes after them
// (the replays, the table) may be lost, never the records.
void FrontEnd::FormClose() {
    SaveAtClose();
    if (observer_ != nullptr) observer_->OnClose();
}

void FrontEnd::SaveAtClose() {
    // Cleared first, so that afterwards it describes this close and not an earlier one.
    close_error_.clear();
    if (!save_records_) return;
    if (!records_may_save_) {
        close_error_ = "The records were not saved: dat/my.dat could not be read at start-up (" +
                       records_unreadable_why_ +
                       "), and saving would have replaced the records in it.\rThey are still in " +
                       root_ +
                       "/dat/my.dat: make that file readable for this user (or move it "
                       "away) and start the game again.";
        ShowMessage(close_error_, MessageButtons::kOk, nullptr);
        return;
    }
    // A practice run under way leaves the records as they were before it.
    const tmy& my = practice_.running() ? practice_.saved() : game_->st.my;
    // On failure the reason is left in close_error_ as well as shown in a box.
    if (!SaveRecords(my, root_, *io_, close_error_)) {
        ShowMessage(close_error_, MessageButtons::kOk, nullptr);
    }
}

void FrontEnd::FormDestroy() {
    // The bitmaps are emptied, not destroyed, as the Game that owns them lives on.
    for (Bitmap& b : game_->st.bmp) b = Bitmap();
}

// Counts the handlers under way; the last one out takes the closed screens off the stack.
class FrontEnd::Dispatch {
public:
    // Handlers nest: a key that calls AskQuit, which calls Open, takes the count to 3 and back.
    // Pruning waits for 0 because a screen may close itself in its own method, and destroying it
    // there would pull the object from under the running code.
    explicit Dispatch(FrontEnd& fe) : fe_(fe) { ++fe_.dispatching_; }
    ~Dispatch() {
        if (--fe_.dispatching_ == 0) fe_.Prune();
    }
    // A copy would lower the count a second time without having raised it.
    Dispatch(const Dispatch&) = delete;
    Dispatch& operator=(const Dispatch&) = delete;

private:
    FrontEnd& fe_;
};

void FrontEnd::Open(std::unique_ptr<WindowScreen> screen) {
    Dispatch d(*this);
    screen->open_ = true;
    // The plain pointer is taken before the move below leaves `screen` empty.
    WindowScreen* s = screen.get();
    screens_.push_back({s, std::move(screen), false});
}

void FrontEnd::Keep(WindowScreen& screen) { Push(screen, false); }

void FrontEnd::Push(WindowScreen& screen, bool on_top) {
    Dispatch d(*this);
    if (screen.open_) return;  // on the stack already
    screen.open_ = true;
    // Closed before, it may still be on the stack until the prune.
    std::erase_if(screens_, [&screen](const Stacked& e) { return e.screen == &screen; });
    auto at = screens_.end();
    if (!on_top) {
        // Under every screen opened on top, over those kept before it.
        at = std::find_if(screens_.begin(), screens_.end(),
                          [](const Stacked& e) { return !e.kept; });
    }
    // The null owner marks a screen the stack does not own, so pruning removes its entry but does
    // not destroy it.
    screens_.insert(at, {&screen, nullptr, !on_top});
}

void FrontEnd::Drop(WindowScreen& screen) {
    // Close only marks the screen. With no handler under way it leaves the stack at once, and a
    // screen the stack owns is then destroyed, so the caller must not use it afterwards.
    screen.Close();
    if (dispatching_ == 0) Prune();
}

void FrontEnd::Prune() {
    std::erase_if(screens_, [](const Stacked& e) { return !e.screen->open(); });
}

WindowScreen* FrontEnd::TopScreen() {
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        // A closed screen may stay on the stack until the prune, so every search has to test
        // open().
        if (it->screen->open()) return it->screen;
    }
    return nullptr;
}

WindowScreen* FrontEnd::Covering() const {
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        if (it->screen->open() && it->screen->Covers()) return it->screen;
    }
    return nullptr;
}

void FrontEnd::CloseCovering() {
    for (Stacked& e : screens_) {
        if (e.screen->Covers()) e.screen->Close();
    }
    if (dispatching_ == 0) Prune();
}

MessageScreen* FrontEnd::TopMessage() const {
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        auto* box = dynamic_cast<MessageScreen*>(it->screen);
        if (box != nullptr && box->open()) return box;
    }
    return nullptr;
}

WindowScreen* FrontEnd::TopModal() const {
    for (auto it = screens_.rbegin(); it != screens_.rend(); ++it) {
        if (it->screen->open() && it->screen->TakesAllInput()) return it->screen;
    }
    return nullptr;
}

template <typename Take>
bool FrontEnd::Offer(bool beside_game, Take take) {
    // By index: a handler may open screens, which moves the vector.
    for (std::size_t i = screens_.size(); i-- > 0;) {
        // The pointer is copied out because the entry itself may move. The screen stays alive
        // through the call as long as the caller holds a Dispatch, which defers the prune.
        WindowScreen* s = screens_[i].screen;
        // The search runs from the top down and stops at the first screen that takes the input;
        // beside_game chooses which of the two groups is asked.
        if (s->open() && s->BesideGame() == beside_game && take(*s)) return true;
    }
    return false;
}

bool FrontEnd::Held() const {
    for (const Stacked& e : screens_) {
        if (e.screen->open() && e.screen->HoldsGame()) return true;
    }
    return false;
}

void FrontEnd::AskQuit() {
    Dispatch d(*this);
    // A box that holds the game blocks a second quit question; an ordinary message box does not,
    // and the question opens above it.
    if (const MessageScreen* box = TopMessage(); box != nullptr && box->HoldsGame()) {
        return;  // already asking
    }
    help_.Close();
    // Yes only sets a flag, because the answer runs inside a handler with screens still on the
    // stack.
    Open(QuitBox([this] { quit_requested_ = true; }));
}

void FrontEnd::Tick() {
    Dispatch d(*this);
    if (WindowScreen* covering = Covering()) {
        // A covering screen takes the whole tick: the game does not step and this observer's
        // AfterTick is not called.
        covering->Tick(*this);
        return;
    }
    GameState& st = game_->st;
    if (Held()) {
        // Held as if paused: nothing steps, the frame gate's clock is not read.
        if (observer_ != nullptr) observer_->AfterTick();
        return;
    }
    // Counts the ticks in a row spent in game over, for the note Render draws. It returns to 0 as
    // soon as game over ends and stands still while the game is held.
    over_ticks_ = st.game_over ? over_ticks_ + 1 : 0;
    // By index, since a screen's Tick may open another and move the vector.
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        if (screens_[i].screen->open()) screens_[i].screen->Tick(*this);
    }
    if (screen_.Visible(Ctl::start_box)) {
        StepTitle(st, title_strip_, title_bak_);
        // The step may have made another bitmap the shown one, so the control's pointer is set
        // again.
        screen_[Ctl::title_cg].picture = title_strip_.shown;
    }
    if (screen_.Visible(Ctl::select_page)) StepSelectArrow(*game_);
    RunFrameGate(*game_);
    // Visibility is tested afresh after the frame. This refresh is also what brings the bestiary
    // into line after a records reset.
    if (screen_.Visible(Ctl::start_box)) RefreshUnlocks(*game_);
    if (observer_ != nullptr) observer_->AfterTick();
}

void FrontEnd::KeyRepeat(int key) {
    // Repeats are dropped while a message is open, so a key held from before cannot answer it.
    if (key == kKeyF1 || key == kKeyCtrlQ || BoxOnlyKey(key) || OpenMessage() != nullptr) return;
    KeyDown(key);
}

void FrontEnd::KeyDown(int key) {
    Dispatch d(*this);
    if (WindowScreen* covering = Covering()) {
        covering->Key(*this, key);
        return;
    }
    // The screens beside the game open from its screens (no box open), unheard by the
    // recorder.
    if (TopMessage() == nullptr && input_depth_ == 0 &&
        Offer(true, [&](WindowScreen& s) { return s.Key(*this, key); })) {
        return;
    }
    // Dropped before the observer is told, so a key meant for boxes leaves no trace when none is
    // open.
    if (BoxOnlyKey(key) && TopMessage() == nullptr) return;
    if (InputObserver* o = Outermost()) o->OnKey(true, key);
    // The depth is up only while the key is handled. Input sent back in from a handler then passes
    // over the screens beside the game.
    ++input_depth_;
    KeyDownInner(key);
    --input_depth_;
}

void FrontEnd::KeyDownInner(int key) {
    // Tested before the screens are asked, so quitting can be requested even while a box takes all
    // other input.
    if (key == kKeyCtrlQ) {
        AskQuit();
        return;
    }
    // Screens that take all input come ahead of F1 and Escape, so those keys reach an open box
    // first.
    if (Offer(false, [&](WindowScreen& s) { return s.TakesAllInput() && s.Key(*this, key); })) {
        return;
    }
    if (key == kKeyF1) {
        Push(help_, true);
        return;
    }
    if (key == kKeyEscape) {
        // Escape asks to quit on the title and acts as Space during a run; on other pages it does
        // nothing.
        if (TitleScreenShowing(screen_)) {
            AskQuit();
        } else if (RunScreenShowing(screen_)) {
            FormKeyDown(*game_, kKeySpace);
        }
        return;
    }
    if (Offer(false, [&](WindowScreen& s) { return s.Key(*this, key); })) return;
    FormKeyDown(*game_, key);
}

void FrontEnd::KeyUp(int key) {
    if (ScreenCovers() || BoxOnlyKey(key)) return;
    // The observer hears the release even when an open box then keeps it from the game.
    if (InputObserver* o = Outermost()) o->OnKey(false, key);
    // A key let go under the window's own boxes still lets go in the game.
    if (const MessageScreen* box = TopMessage(); box != nullptr && !box->HoldsGame()) return;
    // Reached with no box open or with one that holds the game. Under other boxes the release
    // stops above.
    FormKeyUp(*game_, key);
}

Ctl FrontEnd::HitTest(int x, int y) const {
    // Counted down, so where controls overlap the one later in Ctl wins.
    for (int i = kControlCount - 1; i >= 0; --i) {
        const Ctl id = static_cast<Ctl>(i);
        if (!screen_.Showing(id)) continue;
        int left = 0;
        int top = 0;
        screen_.WindowOrigin(id, left, top);
        const Control& c = screen_[id];
        // The right and bottom edges are outside: with left 10 and width 20, x matches from 10 to
        // 29.
        if (x >= left && x < left + c.width && y >= top && y < top + c.height) return id;
    }
    return Ctl::None;
}

void FrontEnd::MouseDown(int x, int y) {
    Dispatch d(*this);
    if (WindowScreen* covering = Covering()) {
        covering->MouseDown(*this, x, y);
        return;
    }
    if (TopMessage() == nullptr && input_depth_ == 0 &&
        Offer(true, [&](WindowScreen& s) { return s.MouseDown(*this, x, y); })) {
        return;
    }
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kDown, x, y);
    ++input_depth_;
    MouseDownInner(x, y);
    --input_depth_;
}

void FrontEnd::MouseDownInner(int x, int y) {
    // A press that a screen takes is not remembered, so its release clicks no control.
    if (Offer(false, [&](WindowScreen& s) { return s.MouseDown(*this, x, y); })) return;
    pressed_ = HitTest(x, y);
    if (pressed_ != Ctl::None) ControlMouseDown(*game_, pressed_);
}

void FrontEnd::MouseUp(int x, int y) {
    if (ScreenCovers()) return;
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kUp, x, y);
    // Forgotten on every release that gets here, whether or not it clicks, so an old press cannot
    // pair with a later release.
    const Ctl pressed = std::exchange(pressed_, Ctl::None);
    // The press itself may have opened a box that takes all input; the release must not then click
    // through it.
    if (TopModal() != nullptr || pressed == Ctl::None) return;
    // A click needs press and release on the same control, so sliding off before letting go
    // cancels it.
    if (HitTest(x, y) == pressed) ControlClick(*game_, pressed);
}

void FrontEnd::MouseMove(int x, int y) {
    Dispatch d(*this);
    if (WindowScreen* covering = Covering()) {
        covering->MouseMove(*this, x, y);
        return;
    }
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kMove, x, y);
    // While a screen takes all input no move is passed on, not even to that screen.
    if (TopModal() != nullptr) return;
    if (Offer(false, [&](WindowScreen& s) { return s.MouseMove(*this, x, y); })) return;
    const Ctl over = HitTest(x, y);
    if (over != Ctl::None) ControlMouseMove(*game_, over);
}

void FrontEnd::MouseWheel(int steps) {
    Dispatch d(*this);
    // Nothing but a covering screen uses the wheel; otherwise the steps are dropped.
    if (WindowScreen* covering = Covering()) covering->Wheel(*this, steps);
}

FrontEnd& FrontEnd::Shown() {
    WindowScreen* covering = Covering();
    // A covering screen may be showing another FrontEnd; if it has none, this one is the answer.
    FrontEnd* shown = covering != nullptr ? covering->Shown() : nullptr;
    return shown != nullptr ? *shown : *this;
}

const MessageBox* FrontEnd::OpenMessage() const {
    const MessageScreen* box = TopMessage();
    return box == nullptr ? nullptr : &box->box();
}

std::vector<std::string> FrontEnd::OpenMessageTexts() const {
    std::vector<std::string> texts;
    for (const Stacked& e : screens_) {
        const auto* box = dynamic_cast<const MessageScreen*>(e.screen);
        if (box != nullptr && box->open()) texts.push_back(box->box().text);
    }
    return texts;
}

bool FrontEnd::Answer(MessageAnswer answer) {
    Dispatch d(*this);
    // Reported before the checks, so the observer also hears answers that are then refused.
    if (InputObserver* o = Outermost()) o->OnAnswer(answer);
    MessageScreen* box = TopMessage();
    if (box == nullptr) return false;
    const bool yes_no = box->box().buttons == MessageButtons::kYesNo;
    // A Yes/No box refuses kOk, and an OK box takes nothing else.
    if (yes_no == (answer == MessageAnswer::kOk)) return false;
    // The callback is moved out and the box closed before it runs, so it can open a new box
    // without the old one counting as open.
    std::function<void(MessageAnswer)> then = std::move(box->box().then);
    box->Close();
    if (then) then(answer);
    return true;
}

void FrontEnd::ShowMessage(std::string text, MessageButtons buttons,
                           std::function<void(MessageAnswer)> then) {
    MessageBox box{std::move(text), buttons, std::move(then)};
    if (buttons == MessageButtons::kYesNo) box.focus = 1;
    Open(std::make_unique<MessageScreen>(std::move(box)));
}

const Canvas& FrontEnd::Render() {
    Dispatch d(*this);
    if (WindowScreen* covering = Covering()) {
        covering->Draw(*this, client_);
        damage_.AddWhole();
        drawn_over_.Clear();
        // The covering screen drew over the model's picture, so painting only what changed would
        // leave parts of it behind. The areas saved for putting back are void for the same reason.
        paint_whole_ = true;
        return client_;
    }
    // The notes and boxes drawn over the last picture come off, the model is painted where it
    // changed, and what the window draws over it goes on again, each part saying where it drew.
    for (const PixelBox& b : drawn_over_.boxes()) damage_.Add(b);
    drawn_over_.PutBack(client_.image());
    drawn_over_.Clear();
    // The request for a whole paint is used up here, and later frames go back to painting changes.
    painter_.Paint(screen_, client_, std::exchange(paint_whole_, false));
    damage_.Add(painter_.painted());
    // From here each drawing call marks its area as damage and saves what lay beneath, which the
    // next Render puts back.
    client_.TrackWrites(&damage_, &drawn_over_);
    DrawStateNote(client_, StateNoteFor(game_->st, screen_, over_ticks_));
    if (TitleScreenShowing(screen_)) DrawTitleHints(client_);
    // The screens over the game's, the oldest first: practice's line, the title's labels, the
    // boxes, the help.
    for (std::size_t i = 0; i < screens_.size(); ++i) {
        if (screens_[i].screen->open()) screens_[i].screen->Draw(*this, client_);
    }
    // Tracking must stop here, or the next frame's painting of the model would be saved as an
    // overlay.
    client_.TrackWrites(nullptr);
    return client_;
}

Bitmap FrontEnd::ModelPicture() const {
    // Works on a copy, so the notes and boxes come off the returned picture while client_ keeps
    // them.
    Bitmap model = client_.image();
    drawn_over_.PutBack(model);
    return model;
}

// Taking the damage also empties it, so each change is handed over once; a caller that drops the
// result loses those areas.
FrameDamage FrontEnd::TakeDamage() { return std::exchange(damage_, FrameDamage{}); }

void FrontEnd::Repaint() {
    // Rendered in a statement of its own, because the order of arguments is not fixed and the
    // damage must be taken after drawing.
    const Canvas& picture = Render();
    window_.Present(picture, TakeDamage());
}

void FrontEnd::Sleep(int ms) { window_.Sleep(ms); }

}  // namespace karnea
