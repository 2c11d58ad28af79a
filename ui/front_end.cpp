// front_end.cpp -- start-up and shut-down, the timer tick, input routing and message boxes.
#include "ui/front_end.hpp"

#include <utility>

#include "core/frame.hpp"
#include "core/run.hpp"
#include "platform/image_io.hpp"
#include "records/records.hpp"
#include "ui/input.hpp"
#include "ui/layout.hpp"
#include "ui/message_box.hpp"
#include "ui/screen_draw.hpp"
#include "ui/select_screen.hpp"
#include "ui/title.hpp"
#include "ui/unlocks.hpp"

namespace karnea {

FrontEnd::FrontEnd(std::string root, Media& media, Clock& clock, FontLibrary* fonts,
                   WindowPort& window)
    : root_(std::move(root)),
      media_(media),
      fonts_(fonts),
      window_(window),
      game_(std::make_unique<Game>(screen_, media, *this, clock)) {
    BuildScreen(screen_);
    ApplyAutoSize(screen_, fonts_);
    client_.Resize(kWindowWidth, kWindowHeight);
    client_.SetFontLibrary(fonts_);
    title_cg_.Resize(153, 453);
    screen_[Ctl::cg].picture = &game_->sf.cg.image();
    screen_[Ctl::title_cg].picture = &title_cg_.image();
    AttachPortraits(screen_, portraits_);
    AttachBestiaryPictures(screen_, bestiary_);
}

FrontEnd::~FrontEnd() = default;

void FrontEnd::FormCreate(std::uint64_t seed) {
    GameState& st = game_->st;
    media_.PreloadSound("1.wav");
    st.rng.Seed(seed);
    std::string error;
    if (!LoadRecords(st, root_, SystemFileOps(), error)) {
        ShowMessage(error, MessageButtons::kOk, nullptr);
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
        if (!LoadJpeg(root_ + "/cg/" + name, title_bak_[static_cast<std::size_t>(i)], error)) {
            ShowMessage("cg/" + name + ": " + error, MessageButtons::kOk, nullptr);
        }
    }
}

void FrontEnd::LoadPortraits() {
    for (int i = 0; i < 9; ++i) {
        const std::string name = i == 0 ? "my.bmp" : "my" + std::to_string(i + 1) + ".bmp";
        media_.LoadSprite(name, portraits_[static_cast<std::size_t>(i)]);
    }
}

void FrontEnd::FormClose() {
    if (observer_ != nullptr) observer_->OnClose();
    std::string error;
    if (!SaveRecords(game_->st.my, root_, SystemFileOps(), error)) {
        ShowMessage(error, MessageButtons::kOk, nullptr);
    }
}

void FrontEnd::FormDestroy() {
    for (Bitmap& b : game_->st.bmp) b = Bitmap();
}

void FrontEnd::Tick() {
    GameState& st = game_->st;
    if (screen_.Visible(Ctl::start_box)) StepTitle(st, title_cg_, title_bak_);
    if (screen_.Visible(Ctl::start_box2)) StepSelectArrow(*game_);
    RunFrameGate(*game_);
    if (screen_.Visible(Ctl::start_box)) RefreshUnlocks(*game_);
    if (observer_ != nullptr) observer_->AfterTick();
}

void FrontEnd::KeyDown(int key) {
    if (InputObserver* o = Outermost()) o->OnKey(true, key);
    ++input_depth_;
    KeyDownInner(key);
    --input_depth_;
}

void FrontEnd::KeyDownInner(int key) {
    if (!messages_.empty()) {
        const MessageBox& box = messages_.back();
        if (key == kKeyEnter) {
            Answer(box.buttons == MessageButtons::kOk ? MessageAnswer::kOk : MessageAnswer::kYes);
        } else if (key == kKeyEscape && box.buttons == MessageButtons::kYesNo) {
            Answer(MessageAnswer::kNo);
        }
        return;
    }
    FormKeyDown(*game_, key);
}

void FrontEnd::KeyUp(int key) {
    if (InputObserver* o = Outermost()) o->OnKey(false, key);
    if (!messages_.empty()) return;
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
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kDown, x, y);
    ++input_depth_;
    MouseDownInner(x, y);
    --input_depth_;
}

void FrontEnd::MouseDownInner(int x, int y) {
    if (!messages_.empty()) {
        const MessageLayout layout = LayOutMessage(client_, messages_.back(), kWindowWidth,
                                                   kWindowHeight);
        const int button = layout.ButtonAt(x, y);
        if (button >= 0) Answer(layout.answers[static_cast<std::size_t>(button)]);
        return;
    }
    pressed_ = HitTest(x, y);
    if (pressed_ != Ctl::None) ControlMouseDown(*game_, pressed_);
}

void FrontEnd::MouseUp(int x, int y) {
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kUp, x, y);
    const Ctl pressed = std::exchange(pressed_, Ctl::None);
    if (!messages_.empty() || pressed == Ctl::None) return;
    if (HitTest(x, y) == pressed) ControlClick(*game_, pressed);
}

void FrontEnd::MouseMove(int x, int y) {
    if (InputObserver* o = Outermost()) o->OnMouse(InputObserver::Mouse::kMove, x, y);
    if (!messages_.empty()) return;
    const Ctl over = HitTest(x, y);
    if (over != Ctl::None) ControlMouseMove(*game_, over);
}

const MessageBox* FrontEnd::OpenMessage() const {
    return messages_.empty() ? nullptr : &messages_.back();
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
}

const Canvas& FrontEnd::Render() {
    // Message boxes are drawn over the controls: while one shows, and once after, everything.
    painter_.Paint(screen_, client_, drew_messages_);
    drew_messages_ = !messages_.empty();
    for (const MessageBox& box : messages_) DrawMessage(client_, box, kWindowWidth, kWindowHeight);
    return client_;
}

void FrontEnd::Repaint() { window_.Present(Render()); }

void FrontEnd::Sleep(int ms) { window_.Sleep(ms); }

}  // namespace karnea
