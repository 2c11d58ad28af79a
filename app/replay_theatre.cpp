// replay_theatre.cpp -- the replay theatre's list and its watching, the table of best runs, and
// the title's labels and keys that open them.
#include "app/replay_theatre.hpp"

#include <algorithm>
#include <cstdio>

#include "core/cat_table.hpp"
#include "platform/files.hpp"
#include "ui/select_screen.hpp"

namespace karnea {

namespace fs = std::filesystem;

namespace {

// Ticks run per timer tick while a watch skips what came before its run.
constexpr int kSkipChunk = 4000;

// Player steps per timer tick. An index here is also the index of the matching entry in
// kSpeedButtons and in the labels of DrawNote, so the three change together.
constexpr int kSpeeds[3] = {1, 2, 4};

// Stages 1 to 7 show as "ST.1" to "ST.7"; 8 and above mean the run got through them all.
std::string StageText(int stage) { return stage >= 8 ? "ALL" : "ST." + std::to_string(stage); }

// The limit counts bytes and the dots come on top of it: with n = 24 a longer text comes back as
// 27 bytes, while one of exactly 24 is left as it is.
std::string Shorten(std::string s, std::size_t n) {
    if (s.size() > n) s = s.substr(0, n) + "...";
    return s;
}

// The start box alone is not enough: the second start box and the help pages can be visible along
// with it, and with one of them up the labels must neither show nor take input. Asked of the real
// front end and of a watched one alike.
bool TitleShowing(const Screen& ui) {
    if (!ui.Visible(Ctl::start_box) || ui.Visible(Ctl::start_box2)) return false;
    for (Ctl page :
         {Ctl::help_box, Ctl::help_box2, Ctl::help_box3, Ctl::help_box4, Ctl::help_box5}) {
        if (ui.Visible(page)) return false;
    }
    return true;
}

void DrawTitleLabels(Canvas& c) {
    ScreenButton(c, kReplayLabel, "REPLAY  R", 16);
    ScreenButton(c, kTableLabel, "RANKING  H", 16);
}

}  // namespace

// A sound that comes while quiet is dropped for good; only music is remembered.
void TrackedMedia::PlaySound(int channel, std::string_view name) {
    if (!quiet_) inner_.PlaySound(channel, name);
}

// The name is noted even while quiet, so that SetQuiet(false) can start what would be playing by
// then. An empty name changes nothing, neither the note nor the music.
void TrackedMedia::PlayMusic(std::string_view name) {
    if (name.empty()) return;
    music_ = std::string(name);
    if (!quiet_) inner_.PlayMusic(name);
}

// Only the change from quiet to not quiet starts the noted music. A second SetQuiet(false) does
// nothing, so callers may repeat it without the piece starting over.
void TrackedMedia::SetQuiet(bool quiet) {
    if (quiet_ && !quiet && !music_.empty()) inner_.PlayMusic(music_);
    quiet_ = quiet;
}

// A replay played into a front end of its own: its window is the theatre's view of the real
// one, with a note of the speed on the field.
class ReplayWatch final : public WindowPort {
public:
    // kEnded is a playback whose checks matched to its end; kStopped is every other result.
    // Neither goes back to kPlaying.
    enum class State { kPlaying, kEnded, kStopped };

    // This only wires the parts together, with the watch itself as the window port of its inner
    // front end. Begin must come before the first Tick.
    ReplayWatch(Replay replay, const std::string& root, const std::string& pictures, Media& media,
                FontLibrary* fonts, WindowPort& outer)
        : replay_(std::move(replay)),
          clock_(replay_),
          media_(media),
          outer_(outer),
          fe_(root, media_, clock_, fonts, *this),
          player_(fe_, clock_, replay_) {
        frame_.SetFontLibrary(fonts);
        fe_.SetPictureFolder(pictures);
    }

    // The quiet comes first, so that what FormCreate plays is silenced when there is something to
    // skip. PlayBack must precede FormCreate, and the player may start only on a created form. On
    // false, `error` tells why the recorded records do not fit.
    bool Begin(std::string& error) {
        media_.SetQuiet(Skipping());
        fe_.PlayBack();
        fe_.FormCreate(replay_.seed);
        if (player_.Start()) return true;
        error = player_.result().error;
        return false;
    }

    // With run_start at 10000 the skip takes three timer ticks of 4000, 4000 and 2000 steps, and
    // play at speed_ begins on the fourth. Working in chunks lets the window answer keys between
    // them. A pause holds the skip too.
    void Tick() {
        if (state_ != State::kPlaying || paused_) return;
        if (Skipping()) {
            for (int i = 0; i < kSkipChunk && Skipping(); ++i) {
                // A replay may end or go out of step before its run begins; Finish leaves
                // kPlaying, which also ends the skip.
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
    bool Key(int key) {
        switch (key) {
            case kKey1: speed_ = 1; break;
            case kKey2: speed_ = 2; break;
            case kKey4: speed_ = 4; break;
            case kKeySpace: paused_ = !paused_; break;
            // The d-pad: slower and faster.
            case kKeyLeft: speed_ = speed_ == 4 ? 2 : 1; break;
            // Steps along 1, 2, 4 and stays at the ends: 1 goes to 2, and both 2 and 4 go to 4.
            // The left key mirrors it.
            case kKeyRight: speed_ = speed_ == 1 ? 2 : 4; break;
            case kKeyEscape:
            case kKeyX: return false;
            case kKeyEnter:
            // Enter and Z do nothing during play, and leave the watch once it is over.
            case kKeyZ: return state_ == State::kPlaying;
            default: break;
        }
        return true;
    }

    // False when the click ends the watch. During play only the end button does that; afterwards a
    // click anywhere below y = 20 does too, while the strip with the note stays inert but for that
    // button.
    bool Click(int x, int y) {
        if (state_ == State::kPlaying) {
            for (int i = 0; i < 3; ++i) {
                if (kSpeedButtons[i].Has(x, y)) speed_ = kSpeeds[i];
            }
            if (kPauseButton.Has(x, y)) paused_ = !paused_;
        }
        return !kEndButton.Has(x, y) && (state_ == State::kPlaying || y > 20);
    }

    // The note goes onto a copy, so the inner front end's own canvas never holds it. The whole
    // frame is marked as damaged because the copy and the note reach beyond what the front end
    // reported as changed.
    void Present(const Canvas& c, const FrameDamage&) override {
        if (Skipping()) return;
        frame_.image() = c.image();
        DrawNote(frame_);
        FrameDamage whole;
        whole.AddWhole();
        outer_.Present(frame_, whole);
    }
    // Waits asked for by the skipped ticks are dropped, or the skip would take as long as they do.
    void Sleep(int ms) override {
        if (!Skipping()) outer_.Sleep(ms);
    }

    void Draw(Canvas& client) {
        client.image() = fe_.Render().image();
        DrawNote(client);
        if (EndedOnTitle()) DrawTitleLabels(client);
    }

    // The replay is over and its run ended on the title, whose labels show then as they do
    // on the window's own title.
    bool EndedOnTitle() { return state_ != State::kPlaying && TitleShowing(fe_.screen()); }

    FrontEnd& fe() { return fe_; }
    State state() const { return state_; }

private:
    // The ticks before run_start are the title and select screens that led to the run. They must
    // still be stepped through, since the state at the run's start comes out of them.
    bool Skipping() const {
        return state_ == State::kPlaying && player_.tick() < replay_.info.run_start;
    }

    // Runs once, since Tick does nothing after state_ leaves kPlaying. The sound is turned on here
    // for a replay that finished inside the skip; in other cases it is on already and the call has
    // no effect.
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
        // The 10 extra pixels are a margin of 5 on each side: the box starts at x = 2 and the text
        // at 7.
        const int w = ScreenTextWidth(c, note, 12) + 10;
        c.SetBrushStyle(BrushStyle::kSolid);
        c.SetBrushColor(0x002000);
        c.FillRect(2, 2, 2 + w, 18);
        ScreenText(c, 7, 3, note, kChosenYellow, 12);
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
        // Centred on the field; a message wider than the field starts at 0, so that its beginning
        // stays in view.
        const int x = std::max(0, (kFieldWidth - mw) / 2);
        c.SetBrushColor(0x102914);
        c.FillRect(x, 180, x + mw, 208);
        ScreenText(c, x + 8, 186, message_, kChosenYellow, 13);
    }

    // The order of these members matters: clock_ refers to replay_, fe_ to media_ and clock_, and
    // player_ to fe_, clock_ and replay_. Each is built after what it refers to and destroyed
    // before it.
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

TitleExtras::TitleExtras(fs::path data_dir, std::string root, TrackedMedia& media,
                         FontLibrary* fonts, WindowPort& port)
    : data_dir_(std::move(data_dir)),
      root_(std::move(root)),
      media_(media),
      fonts_(fonts),
      port_(port) {}

// Defined here because deleting watch_ needs the complete ReplayWatch, which only this file has.
TitleExtras::~TitleExtras() = default;

bool TitleExtras::TakeKey(FrontEnd& fe, int key) {
    if (!TitleShowing(fe.screen())) return false;
    // Kept for Click, which opens the table from the title a finished replay ended on and has no
    // front end passed to it.
    title_ = &fe;
    if (key == kKeyR) {
        OpenList();
        return true;
    }
    if (key == kKeyH) {
        OpenTable(fe);
        return true;
    }
    return false;
}

// A label does just what its key does, so both go through TakeKey.
bool TitleExtras::TakeClick(FrontEnd& fe, int x, int y) {
    if (!TitleShowing(fe.screen())) return false;
    if (kReplayLabel.Has(x, y)) return TakeKey(fe, kKeyR);
    if (kTableLabel.Has(x, y)) return TakeKey(fe, kKeyH);
    return false;
}

// The folder is read again at each opening, while the cursor stays from last time as far as the
// list allows: cursor 7 with 5 files left becomes 4, and an empty list gives 0.
void TitleExtras::OpenList() {
    list_ = ListKeptReplays(data_dir_ / "replays");
    cursor_ = std::clamp(cursor_, 0, std::max(0, static_cast<int>(list_.size()) - 1));
    top_ = std::clamp(top_, 0, std::max(0, cursor_));
    note_.clear();
    mode_ = Mode::kList;
}

void TitleExtras::OpenTable(FrontEnd& fe) {
    std::string report;
    std::vector<BestRun> rows = LoadBestRuns((data_dir_ / kBestRunsFile).string(), report);
    // A report on the table's file is shown at the first opening that has one, and not again.
    if (table_reported_) report.clear();
    if (!report.empty()) table_reported_ = true;
    const fs::path dir = data_dir_ / "replays";
    const Screen& ui = fe.screen();
    // `dir` is captured by value, as the local ends with this call; `ui` is a reference into the
    // front end, which must outlive the callback's use. Cats 0 to 2 always count as open, later
    // ones when their portrait is visible.
    table_.Open(
        std::move(rows), fe.game().st.sel_cat, report,
        [dir](const std::string& file) {
            // With the error code a failed lookup counts as no replay instead of throwing. A name
            // with a slash is refused, so that only names directly in the folder match.
            std::error_code ec;
            return file.find('/') == std::string::npos && fs::is_regular_file(dir / file, ec);
        },
        [&ui](int cat) { return cat < 3 || ui.Visible(PortraitOf(cat)); });
    mode_ = Mode::kTable;
}

void TitleExtras::Watch(const std::string& file) {
    const Mode from = mode_ == Mode::kTable ? Mode::kTable : Mode::kList;
    std::string error;
    Replay replay;
    bool ok =
        LoadReplay((data_dir_ / "replays" / file).string(), replay, error) == ReplayFile::kRead;
    std::unique_ptr<ReplayWatch> watch;
    if (ok) {
        // The watch gets the inner media, not media_ itself. Its music thus never overwrites the
        // name media_ holds, which is what puts the title's music back afterwards.
        watch = std::make_unique<ReplayWatch>(std::move(replay), root_, pictures_, media_.inner(),
                                              fonts_, port_);
        ok = watch->Begin(error);
    }
    if (!ok) {
        std::fprintf(stderr, "karnea6: the replay %s cannot be watched: %s\n", file.c_str(),
                     error.c_str());
        const std::string why = "再生できません: " + Shorten(error, 60);
        if (from == Mode::kTable) {
            table_.SetNote(why);
        } else {
            note_ = why;
        }
        // Begin may already have started the replay's music. If loading failed there is no watch,
        // and nothing has touched the title's.
        if (watch) media_.inner().PlayMusic(media_.music().empty() ? "not" : media_.music());
        return;
    }
    // Stored only once Begin has succeeded; a failed watch dies with the local pointer and the
    // mode stays as it was.
    watch_ = std::move(watch);
    back_to_ = from;
    mode_ = Mode::kWatch;
}

// The list is not read again on the way back, so the cursor still stands on the replay just
// watched.
void TitleExtras::EndWatch() {
    watch_.reset();
    // The title's own music again (or its silence).
    media_.inner().PlayMusic(media_.music().empty() ? "not" : media_.music());
    mode_ = back_to_;
}

void TitleExtras::Close() { mode_ = Mode::kNone; }

// With a screen open every key counts as taken, used or not, so the title underneath does not act
// on it. MouseDown follows the same rule.
bool TitleExtras::Key(FrontEnd& fe, int key) {
    if (mode_ == Mode::kNone) return TakeKey(fe, key);
    KeyDown(key);
    return true;
}

bool TitleExtras::MouseDown(FrontEnd& fe, int x, int y) {
    if (mode_ == Mode::kNone) return TakeClick(fe, x, y);
    Click(x, y);
    return true;
}

void TitleExtras::Tick(FrontEnd&) {
    if (mode_ == Mode::kWatch && watch_) watch_->Tick();
}

void TitleExtras::ListKey(int key) {
    const int n = static_cast<int>(list_.size());
    switch (key) {
        case kKeyUp: cursor_ = std::max(0, cursor_ - 1); break;
        case kKeyDown: cursor_ = std::clamp(cursor_ + 1, 0, std::max(0, n - 1)); break;
        case kKeyEnter:
        case kKeyZ:
            // The test fails for an empty list, where cursor_ is 0 and n is 0.
            if (cursor_ < n) Watch(list_[static_cast<std::size_t>(cursor_)].file);
            break;
        case kKeyEscape:
        case kKeyX: Close(); break;
        default: break;
    }
    // Scrolls just enough to keep the cursor in view: with top_ at 3, moving to row 2 makes top_
    // 2, and moving to row 3 + kListRows makes it 4.
    if (cursor_ < top_) top_ = cursor_;
    if (cursor_ >= top_ + kListRows) top_ = cursor_ - kListRows + 1;
}

void TitleExtras::KeyDown(int key) {
    switch (mode_) {
        case Mode::kList: ListKey(key); break;
        case Mode::kWatch:
            // The watch only reports that it is to end; it is destroyed here, after its own method
            // has returned.
            if (!watch_->Key(key)) EndWatch();
            break;
        case Mode::kTable:
            switch (table_.Key(key)) {
                case BestRunsScreen::Action::kBack: Close(); break;
                case BestRunsScreen::Action::kWatch: Watch(table_.ChosenReplay()); break;
                case BestRunsScreen::Action::kNone: break;
            }
            break;
        case Mode::kNone: break;
    }
}

void TitleExtras::Click(int x, int y) {
    switch (mode_) {
        case Mode::kList: {
            if (kPageBackButton.Has(x, y)) return Close();
            if (kPageWatchButton.Has(x, y)) return ListKey(kKeyEnter);
            // The same span, 24 to 452, that DrawList fills for the chosen row.
            if (x < 24 || x >= 452 || y < kListTop) return;
            const int row = top_ + (y - kListTop) / kListRowHeight;
            if (row >= top_ + kListRows || row >= static_cast<int>(list_.size())) return;
            // The first click chooses a row and a click on the chosen one plays it.
            if (row == cursor_) return ListKey(kKeyEnter);
            cursor_ = row;
            return;
        }
        case Mode::kWatch:
            // On the title a finished replay ended on, its labels open their screens.
            if (watch_->EndedOnTitle() && (kReplayLabel.Has(x, y) || kTableLabel.Has(x, y))) {
                // This must come before the opening: it sets mode_ to back_to_, which OpenList or
                // OpenTable then replaces. The table is opened from the real title, since the
                // watched front end is gone by then.
                EndWatch();
                if (kReplayLabel.Has(x, y)) {
                    OpenList();
                } else if (title_ != nullptr) {
                    OpenTable(*title_);
                }
                return;
            }
            if (!watch_->Click(x, y)) EndWatch();
            return;
        case Mode::kTable:
            switch (table_.Click(x, y)) {
                case BestRunsScreen::Action::kBack: Close(); break;
                case BestRunsScreen::Action::kWatch: Watch(table_.ChosenReplay()); break;
                case BestRunsScreen::Action::kNone: break;
            }
            return;
        case Mode::kNone: return;
    }
}

bool TitleExtras::Wheel(FrontEnd&, int steps) {
    if (mode_ == Mode::kTable) table_.Wheel(steps);
    if (mode_ != Mode::kList) return true;
    // Each step goes through ListKey as an arrow key, so the clamping and the scrolling are the
    // same. Positive steps move up.
    for (int i = 0; i < std::abs(steps); ++i) ListKey(steps > 0 ? kKeyUp : kKeyDown);
    return true;
}

// The front end of the running watch, or null. The pointer is valid only until EndWatch, which
// destroys the watch.
FrontEnd* TitleExtras::Shown() { return mode_ == Mode::kWatch && watch_ ? &watch_->fe() : nullptr; }

void TitleExtras::DrawList(Canvas& c) const {
    ScreenPage(c);
    ScreenText(c, 28, 18, "REPLAY THEATRE", kLime, 18);
    ScreenText(c, 250, 22, std::to_string(list_.size()) + " 本", kDimGreen, 13);
    if (list_.empty()) ScreenText(c, 60, kListTop + 4, "リプレイはまだありません", kDimGreen, 14);
    for (int row = top_; row < top_ + kListRows && row < static_cast<int>(list_.size()); ++row) {
        const KeptReplay& k = list_[static_cast<std::size_t>(row)];
        const int y = kListTop + (row - top_) * kListRowHeight;
        const bool chosen = row == cursor_;
        if (chosen) {
            c.SetBrushStyle(BrushStyle::kSolid);
            c.SetBrushColor(0x004600);
            c.FillRect(24, y, 452, y + kListRowHeight - 2);
        }
        const Color colour = chosen ? kChosenYellow : kLime;
        // The header's date is cut to its first 16 characters, which drops the ":SS" of
        // "YYYY-MM-DD HH:MM:SS". Without one the stamp of the file's name stands in.
        const std::string date = k.info.date.empty() ? k.stamp : k.info.date.substr(0, 16);
        if (!k.readable) {
            ScreenText(c, 28, y + 4, Shorten(k.file, 24), colour, 12, false);
            // Tied to the wording of the header reader's message: without these words a replay of
            // another format is listed as merely unreadable.
            const bool other = k.problem.find("format version") != std::string::npos;
            ScreenText(c, 220, y + 4,
                       other ? "× 別の版の形式 (再生不可)" : "× 読めません (再生不可)", kDimGreen,
                       12);
            continue;
        }
        ScreenText(c, 28, y + 4, date, colour, 12, false);
        // Must come before the CatTable lookup: a cat of -1 would turn into a huge index.
        if (!k.info.present || k.info.cat < 0) {
            ScreenText(c, 160, y + 4, "(記録なし)", kDimGreen, 12);
            continue;
        }
        const std::string_view cat = CatTable[static_cast<std::size_t>(k.info.cat)].name;
        ScreenText(c, 166, y + 3, cat, colour, 13);
        // The score ends at the stage's column and starts after the cat's name: a wider one is
        // drawn smaller, and one too wide even so (only a foreign header has such a score) is
        // not drawn over the name or the date.
        const int left = 166 + ScreenTextWidth(c, cat, 13) + 8;
        // A cat's name 30 pixels wide puts `left` at 166 + 30 + 8 = 204 and leaves the score 136
        // pixels, up to 340. The loop tries sizes 13 down to 10 and stops at 10 even if that is
        // too wide, hence the second test.
        const std::string score = std::to_string(k.info.score) + "pt.";
        int px = 13;
        while (px > 10 && 340 - ScreenTextWidth(c, score, px) < left) --px;
        if (340 - ScreenTextWidth(c, score, px) >= left) {
            // A smaller size is moved down by half the difference, to sit level with the row: size
            // 10 by 3 / 2 = 1 pixel.
            ScreenText(c, 340 - ScreenTextWidth(c, score, px), y + 3 + (13 - px) / 2, score, colour,
                       px);
        } else {
            const std::string_view over = "(桁あふれ)";
            ScreenText(c, 340 - ScreenTextWidth(c, over, 12), y + 4, over, kDimGreen, 12);
        }
        ScreenText(c, 352, y + 3, StageText(k.info.stage), colour, 13);
        if (k.info.practice) ScreenText(c, 404, y + 3, "練習", kChosenYellow, 13);
    }
    if (static_cast<int>(list_.size()) > kListRows) {
        ScreenText(c, 440, kListTop, top_ > 0 ? "▲" : "", kDimGreen, 11);
        ScreenText(c, 440, kListTop + kListRows * kListRowHeight - 14,
                   top_ + kListRows < static_cast<int>(list_.size()) ? "▼" : "", kDimGreen, 11);
    }
    if (!note_.empty()) ScreenText(c, 28, 372, note_, kChosenYellow, 12, false);
    ScreenText(c, 28, 398, "↑↓ 選ぶ", kDimGreen, 12);
    ScreenButton(c, kPageWatchButton, "▶ 再生 Enter", 13);
    ScreenButton(c, kPageBackButton, "BACK  Esc", 13);
}

void TitleExtras::Draw(FrontEnd& fe, Canvas& client) {
    switch (mode_) {
        case Mode::kNone:
            // Under a box too (the box is drawn over them): the title keeps its look.
            if (TitleShowing(fe.screen())) DrawTitleLabels(client);
            return;
        case Mode::kList: DrawList(client); return;
        case Mode::kTable: table_.Draw(client); return;
        case Mode::kWatch: watch_->Draw(client); return;
    }
}

}  // namespace karnea
