// front_end.cpp -- start-up and shut-down, the timer tick, input routing and message boxes.
#include "ui/front_end.hpp"

#include <algorithm>
#include <utility>

#include "core/frame.hpp"
#include "core/run.hpp"
#include "keep/records.hpp"
#include "platform/image_io.hpp"
#include "ui/help_box.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/message_box.hpp"
#include "ui/screen_draw.hpp"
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
    BuildScreen(screen_);
    ApplyAutoSize(screen_, fonts_);
    client_.Resize(kWindowWidth, kWindowHeight);
    client_.SetFontLibrary(fonts_);
    screen_[Ctl::cg].picture = &game_->sf.cg.image();
    screen_[Ctl::title_cg].picture = title_strip_.shown;
    AttachPortraits(screen_, portraits_);
    AttachBestiaryPictures(screen_, bestiary_);
}

FrontEnd::~FrontEnd() = default;

void FrontEnd::FormCreate(std::uint64_t seed) {
    GameState& st = game_->st;
    media_.PreloadSound("1.wav");
    st.rng.Seed(seed);
    if (!playback_) {
        const RecordsLoad load = ReadRecordsFiles(st.my, st.name_table, root_, *io_);
        records_may_save_ = load.may_save;
        records_unreadable_why_ = load.why_unreadable;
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
        const std::string& folder = pictures_.empty() ? root_ : pictures_;
        const std::string path = folder + "/cg/" + name;
        if (!LoadJpeg(path, title_bak_[static_cast<std::size_t>(i)], error) && !playback_) {
            ShowMessage("cg/" + name + ": " + WithoutPath(error, path), MessageButtons::kOk,
                        nullptr);
        }
    }
}

void FrontEnd::LoadPortraits() {
    for (int i = 0; i < 9; ++i) {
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
    if (!SaveRecords(my, root_, *io_, close_error_)) {
        ShowMessage(close_error_, MessageButtons::kOk, nullptr);
    }
}

void FrontEnd::FormDestroy() {
    for (Bitmap& b : game_->st.bmp) b = Bitmap();
}

bool FrontEnd::Held() const {
    return help_open_ || (!messages_.empty() && messages_.back().holds_game);
}

void FrontEnd::AskQuit() {
    if (!messages_.empty() && messages_.back().holds_game) return;  // already asking
    help_open_ = false;
    ShowMessage("終了しますか？", MessageButtons::kYesNo, [this](MessageAnswer a) {
        if (a == MessageAnswer::kYes) quit_requested_ = true;
    });
    messages_.back().holds_game = true;
}

void FrontEnd::Tick() {
    if (OverlayActive()) {
        overlay_->Tick();
        return;
    }
    GameState& st = game_->st;
    if (Held()) {
        // Held as if paused: nothing steps, the frame gate's clock is not read.
        if (observer_ != nullptr) observer_->AfterTick();
        return;
    }
    over_ticks_ = st.game_over ? over_ticks_ + 1 : 0;
    practice_.BeforeTick(*game_);
    if (screen_.Visible(Ctl::start_box)) {
        StepTitle(st, title_strip_, title_bak_);
        screen_[Ctl::title_cg].picture = title_strip_.shown;
    }
    if (screen_.Visible(Ctl::select_page)) StepSelectArrow(*game_);
    RunFrameGate(*game_);
    if (screen_.Visible(Ctl::start_box)) RefreshUnlocks(*game_);
    if (observer_ != nullptr) observer_->AfterTick();
}

void FrontEnd::KeyDown(int key) {
    if (OverlayActive()) {
        overlay_->KeyDown(key);
        return;
    }
    if (overlay_ != nullptr && messages_.empty() && input_depth_ == 0 &&
        overlay_->TakeKey(*this, key)) {
        return;
    }
    if (BoxOnlyKey(key) && messages_.empty()) return;
    if (InputObserver* o = Outermost()) o->OnKey(true, key);
    ++input_depth_;
    KeyDownInner(key);
    --input_depth_;
}

void FrontEnd::KeyDownInner(int key) {
    if (key == kKeyCtrlQ) {
        AskQuit();
        return;
    }
    if (help_open_) {
        if (key == kKeyF1 || key == kKeyEscape || key == kKeyEnter) help_open_ = false;
        return;
    }
    if (!messages_.empty()) {
        MessageBox& box = messages_.back();
        const bool yes_no = box.buttons == MessageButtons::kYesNo;
        if (key == kKeyEnter) {
            Answer(box.Focused());
        } else if (yes_no && (key == kKeyLeft || key == kKeyRight)) {
            box.focus = key == kKeyLeft ? 0 : 1;
        } else if (yes_no && key == kKeyTab) {
            box.focus = 1 - box.focus;
        } else if (yes_no && key == kKeyY) {
            Answer(MessageAnswer::kYes);
        } else if (yes_no && (key == kKeyN || key == kKeyEscape)) {
            Answer(MessageAnswer::kNo);
        }
        return;
    }
    if (key == kKeyF1) {
        help_open_ = true;
        return;
    }
    if (key == kKeyEscape) {
        if (TitleScreenShowing(screen_)) {
            AskQuit();
        } else if (RunScreenShowing(screen_)) {
            FormKeyDown(*game_, kKeySpace);
        }
        return;
    }
    if (practice_.TakeKey(*game_, key)) return;
    FormKeyDown(*game_, key);
}

void FrontEnd::KeyUp(int key) {
    if (OverlayActive() || BoxOnlyKey(key)) return;
    if (InputObserver* o = Outermost()) o->OnKey(false, key);
    // A key let go under the window's own boxes still lets go in the game.
    if (!messages_.empty() && !messages_.back().holds_game) return;
    FormKeyUp(*game_, key);
}

Ctl FrontEnd::HitTest(int x, int y) const {
    for (int i = kControlCount - 1; i >= 0; --i) {
        const Ctl id = static_cast<Ctl>(i);
        if (!screen_.Showing(id)) continue;
        int left = 0;
        int top = 0;
        screen_.WindowOrigin(id, left, top);
        const Control& c = screen_[id];
        if (x >= left && x < left + c.width && y >= top && y < top + c.height) return id;
    }
    return Ctl::None;
}

void FrontEnd::MouseDown(int x, int y) {
    if (OverlayActive()) {
        overlay_->MouseDown(x, y);
        return;
    }
    if (overlay_ != nullptr && messages_.empty() && input_depth_ == 0 &&
        overlay_->TakeClick(*this, x, y)) {
        return;
    }
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kDown, x, y);
    ++input_depth_;
    MouseDownInner(x, y);
    --input_depth_;
}

void FrontEnd::MouseDownInner(int x, int y) {
    if (help_open_) {
        help_open_ = false;  // a click anywhere closes the help
        return;
    }
    if (!messages_.empty()) {
        const MessageLayout layout =
            LayOutMessage(client_, messages_.back(), kWindowWidth, kWindowHeight);
        const int button = layout.ButtonAt(x, y);
        if (button >= 0) Answer(layout.answers[static_cast<std::size_t>(button)]);
        return;
    }
    const Ctl over = HitTest(x, y);
    if (practice_.TakeClick(*game_, over, x, y)) return;
    pressed_ = over;
    if (pressed_ != Ctl::None) ControlMouseDown(*game_, pressed_);
}

void FrontEnd::MouseUp(int x, int y) {
    if (OverlayActive()) return;
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kUp, x, y);
    const Ctl pressed = std::exchange(pressed_, Ctl::None);
    if (!messages_.empty() || help_open_ || pressed == Ctl::None) return;
    if (HitTest(x, y) == pressed) ControlClick(*game_, pressed);
}

void FrontEnd::MouseMove(int x, int y) {
    if (OverlayActive()) {
        overlay_->MouseMove(x, y);
        return;
    }
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kMove, x, y);
    if (!messages_.empty() || help_open_) return;
    const Ctl over = HitTest(x, y);
    if (over != Ctl::None) ControlMouseMove(*game_, over);
}

void FrontEnd::MouseWheel(int steps) {
    if (OverlayActive()) overlay_->Wheel(steps);
}

FrontEnd& FrontEnd::Shown() {
    FrontEnd* shown = OverlayActive() ? overlay_->Shown() : nullptr;
    return shown != nullptr ? *shown : *this;
}

const MessageBox* FrontEnd::OpenMessage() const {
    return messages_.empty() ? nullptr : &messages_.back();
}

std::vector<std::string> FrontEnd::OpenMessageTexts() const {
    std::vector<std::string> texts;
    for (const MessageBox& box : messages_) texts.push_back(box.text);
    return texts;
}

bool FrontEnd::Answer(MessageAnswer answer) {
    if (InputObserver* o = Outermost()) o->OnAnswer(answer);
    if (messages_.empty()) return false;
    const bool yes_no = messages_.back().buttons == MessageButtons::kYesNo;
    if (yes_no == (answer == MessageAnswer::kOk)) return false;
    MessageBox box = std::move(messages_.back());
    messages_.pop_back();
    if (box.then) box.then(answer);
    return true;
}

void FrontEnd::ShowMessage(std::string text, MessageButtons buttons,
                           std::function<void(MessageAnswer)> then) {
    messages_.push_back({std::move(text), buttons, std::move(then)});
    if (buttons == MessageButtons::kYesNo) messages_.back().focus = 1;
}

const Canvas& FrontEnd::Render() {
    if (OverlayActive()) {
        overlay_->Draw(*this, client_);
        damage_.AddWhole();
        drawn_over_.Clear();
        paint_whole_ = true;
        return client_;
    }
    // The notes and boxes drawn over the last picture come off, the model is painted where it
    // changed, and what the window draws over it goes on again, each part saying where it drew.
    for (const PixelBox& b : drawn_over_.boxes()) damage_.Add(b);
    drawn_over_.PutBack(client_.image());
    drawn_over_.Clear();
    painter_.Paint(screen_, client_, std::exchange(paint_whole_, false));
    damage_.Add(painter_.painted());
    client_.TrackWrites(&damage_, &drawn_over_);
    practice_.Draw(*game_, client_);
    DrawStateNote(client_, StateNoteFor(game_->st, screen_, over_ticks_));
    if (TitleScreenShowing(screen_)) DrawTitleHints(client_);
    if (overlay_ != nullptr) overlay_->Draw(*this, client_);
    for (const MessageBox& box : messages_) DrawMessage(client_, box, kWindowWidth, kWindowHeight);
    if (help_open_) DrawHelpBox(client_);
    client_.TrackWrites(nullptr);
    return client_;
}

Bitmap FrontEnd::ModelPicture() const {
    Bitmap model = client_.image();
    drawn_over_.PutBack(model);
    return model;
}

FrameDamage FrontEnd::TakeDamage() { return std::exchange(damage_, FrameDamage{}); }

void FrontEnd::Repaint() {
    const Canvas& picture = Render();
    window_.Present(picture, TakeDamage());
}

void FrontEnd::Sleep(int ms) { window_.Sleep(ms); }

}  // namespace karnea
