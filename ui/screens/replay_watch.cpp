// replay_watch.cpp -- a kept replay played into a front end of its own, its speeds, pause and
// way back, and the note over its field.
#include "ui/screens/replay_watch.hpp"

#include <algorithm>
#include <cstdio>

#include "ui/screens/screen_look.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

namespace {

// Ticks run per timer tick while a watch skips what came before its run.
constexpr int kSkipChunk = 4000;
constexpr int kSpeeds[3] = {1, 2, 4};

// A replay played into a front end of its own: its window is the theatre's view of the real
// one, with a note of the speed on the field.
class ReplayWatch final : public WindowPort, public WindowScreen {
public:
    enum class State { kPlaying, kEnded, kStopped };

    ReplayWatch(Replay replay, TheatreShelf& shelf)
        : shelf_(shelf),
          replay_(std::move(replay)),
          clock_(replay_),
          media_(shelf.media.inner()),
          outer_(shelf.port),
          fe_(shelf.root, media_, clock_, shelf.fonts, *this),
          player_(fe_, clock_, replay_) {
        frame_.SetFontLibrary(shelf.fonts);
        fe_.SetPictureFolder(shelf.pictures);
    }

    bool Begin(std::string& error) {
        media_.SetQuiet(Skipping());
        fe_.PlayBack();
        fe_.FormCreate(replay_.seed);
        if (player_.Start()) return true;
        error = player_.result().error;
        return false;
    }

    void Advance() {
        if (state_ != State::kPlaying || paused_) return;
        if (Skipping()) {
            for (int i = 0; i < kSkipChunk && Skipping(); ++i) {
                if (!player_.Step()) return Finish();
            }
            if (!Skipping()) media_.SetQuiet(false);
            return;
        }
        for (int i = 0; i < speed_; ++i) {
            if (!player_.Step()) return Finish();
        }
    }

    // False when the key ends the watch.
    bool KeepsWatching(int key) {
        switch (key) {
            case kKey1: speed_ = 1; break;
            case kKey2: speed_ = 2; break;
            case kKey4: speed_ = 4; break;
            case kKeySpace: paused_ = !paused_; break;
            // The d-pad: slower and faster.
            case kKeyLeft: speed_ = speed_ == 4 ? 2 : 1; break;
            case kKeyRight: speed_ = speed_ == 1 ? 2 : 4; break;
            case kKeyEscape:
            case kKeyX: return false;
            case kKeyEnter:
            case kKeyZ: return state_ == State::kPlaying;
            default: break;
        }
        return true;
    }

    // False when the click ends the watch.
    bool KeepsWatchingAfter(int x, int y) {
        if (state_ == State::kPlaying) {
            for (int i = 0; i < 3; ++i) {
                if (kSpeedButtons[i].Has(x, y)) speed_ = kSpeeds[i];
            }
            if (kPauseButton.Has(x, y)) paused_ = !paused_;
        }
        return !kEndButton.Has(x, y) && (state_ == State::kPlaying || y > kWatchBarBottom);
    }

    void Present(const Canvas& c, const FrameDamage&) override {
        if (Skipping()) return;
        frame_.image() = c.image();
        DrawNote(frame_);
        FrameDamage whole;
        whole.AddWhole();
        outer_.Present(frame_, whole);
    }
    void Sleep(int ms) override {
        if (!Skipping()) outer_.Sleep(ms);
    }

    void DrawWatch(Canvas& client) {
        client.image() = fe_.Render().image();
        DrawNote(client);
        if (EndedOnTitle()) DrawTitleLabels(client);
    }

    // The replay is over and its run ended on the title, whose labels show then as they do
    // on the window's own title.
    bool EndedOnTitle() { return state_ != State::kPlaying && TitleScreenShowing(fe_.screen()); }

    // On the stack.
    bool BesideGame() const override { return true; }
    bool Covers() const override { return true; }
    bool Key(FrontEnd&, int key) override {
        if (!KeepsWatching(key)) End();
        return true;
    }
    bool MouseDown(FrontEnd& fe, int x, int y) override {
        // On the title a finished replay ended on, its labels open their screens.
        if (EndedOnTitle() && (kReplayLabel.Has(x, y) || kTableLabel.Has(x, y))) {
            End();
            fe.CloseCovering();
            shelf_.open_from_title(fe, kReplayLabel.Has(x, y) ? kKeyR : kKeyH);
            return true;
        }
        if (!KeepsWatchingAfter(x, y)) End();
        return true;
    }
    void Tick(FrontEnd&) override { Advance(); }
    void Draw(FrontEnd&, Canvas& c) override { DrawWatch(c); }
    FrontEnd* Shown() override { return &fe_; }

private:
    // Back to the screen the watch was opened from, with the title's music.
    void End() {
        Close();
        shelf_.media.PlayTitleMusic();
    }

    bool Skipping() const {
        return state_ == State::kPlaying && player_.tick() < replay_.info.run_start;
    }

    void Finish() {
        const PlaybackResult& r = player_.result();
        if (r.status == PlaybackResult::Status::kMatched) {
            state_ = State::kEnded;
            message_ = "REPLAY END   Esc: 戻る";
        } else {
            state_ = State::kStopped;
            if (r.status == PlaybackResult::Status::kDiffers) {
                std::fprintf(stderr, "karnea6: the watched replay went out of step at tick %lld\n",
                             r.tick);
            }
            message_ = r.status == PlaybackResult::Status::kDiffers
                           ? "リプレイがずれました (tick " + std::to_string(r.tick) + ")。止めます"
                           : "再生できません: " + r.error;
        }
        media_.SetQuiet(false);
    }

    void DrawNote(Canvas& c) const {
        std::string note = "REPLAY ×" + std::to_string(speed_);
        if (Skipping()) note += "  早送り中…";
        if (paused_) note += "  PAUSE";
        const int w = ScreenTextWidth(c, note, 12) + 10;
        c.SetBrushStyle(BrushStyle::kSolid);
        c.SetBrushColor(kPageGreen);
        c.FillRect(kWatchNoteLeft, kWatchNoteTop, kWatchNoteLeft + w, kWatchNoteBottom);
        ScreenText(c, kWatchNoteLeft + 5, kWatchNoteTop + 1, note, kChosenYellow, 12);
        // Once the replay is over only the way back is left: the speeds would cover the
        // title's subtitle of a run that ended on the title.
        if (state_ == State::kPlaying) {
            const char* labels[3] = {"×1", "×2", "×4"};
            for (int i = 0; i < 3; ++i)
                ScreenButton(c, kSpeedButtons[i], labels[i], 11, speed_ == kSpeeds[i]);
            ScreenButton(c, kPauseButton, "‖", 11, paused_);
        }
        ScreenButton(c, kEndButton, "終", 11);
        if (message_.empty()) return;
        const int mw = ScreenTextWidth(c, message_, 13) + 16;
        const int x = std::max(0, (kFieldWidth - mw) / 2);
        c.SetBrushColor(kPanelGreen);
        c.FillRect(x, kWatchMessageTop, x + mw, kWatchMessageBottom);
        ScreenText(c, x + 8, kWatchMessageTop + 6, message_, kChosenYellow, 13);
    }

    TheatreShelf& shelf_;
    Replay replay_;
    ReplayClock clock_;
    TrackedMedia media_;
    WindowPort& outer_;
    FrontEnd fe_;
    ReplayPlayer player_;
    Canvas frame_;
    State state_ = State::kPlaying;
    int speed_ = 1;
    bool paused_ = false;
    std::string message_;
};

}  // namespace

void DrawTitleLabels(Canvas& c) {
    ScreenButton(c, kReplayLabel, "REPLAY  R", 16);
    ScreenButton(c, kTableLabel, "RANKING  H", 16);
}

void TrackedMedia::PlaySound(int channel, std::string_view name) {
    if (!quiet_) inner_.PlaySound(channel, name);
}

void TrackedMedia::PlayMusic(std::string_view name) {
    if (name.empty()) return;
    music_ = std::string(name);
    if (!quiet_) inner_.PlayMusic(name);
}

void TrackedMedia::SetQuiet(bool quiet) {
    if (quiet_ && !quiet && !music_.empty()) inner_.PlayMusic(music_);
    quiet_ = quiet;
}

bool WatchReplay(FrontEnd& fe, TheatreShelf& shelf, const std::string& file, std::string& why) {
    std::string error;
    Replay replay;
    bool ok = LoadReplay((shelf.data_dir / "replays" / file).string(), replay, error) ==
              ReplayFile::kRead;
    std::unique_ptr<ReplayWatch> watch;
    if (ok) {
        watch = std::make_unique<ReplayWatch>(std::move(replay), shelf);
        ok = watch->Begin(error);
    }
    if (!ok) {
        std::fprintf(stderr, "karnea6: the replay %s cannot be watched: %s\n", file.c_str(),
                     error.c_str());
        why = "再生できません: " + Shorten(error, 60);
        if (watch) shelf.media.PlayTitleMusic();
        return false;
    }
    fe.Open(std::move(watch));
    return true;
}

}  // namespace karnea
