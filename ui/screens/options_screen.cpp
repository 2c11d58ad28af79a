// options_screen.cpp -- the options page, the bindings page, and the title's label.
#include "ui/screens/options_screen.hpp"

#include <algorithm>

#include "ui/bindings.hpp"
#include "ui/front_end.hpp"
#include "ui/key_names.hpp"
#include "ui/state_notes.hpp"

namespace karnea {

namespace {

// Shows the settings and the key bindings as two pages of one screen, and lets O or the title's
// label open it. row_ indexes the settings on the main page and the bindings in force on the
// other, where cell_ picks the column. Settings are changed by Change through host_. A binding is
// changed in two steps: StartWaiting sets waiting_, then CatchKey or CatchButton takes the next
// press, or Tick lets the wait run out. PutKey and PutButton edit a copy of the bindings, which
// StoreBindings hands to the host. Drawing and mouse handling share the position constants below.
constexpr int kMainTop = 64;
constexpr int kMainRowHeight = 30;
constexpr int kValueLeft = 250;
constexpr int kArrowLeft = 224;   // "◀" left of the value; a click left of the middle lowers it
constexpr int kArrowRight = 432;  // "▶"
constexpr int kValueMiddle = 338;

constexpr int kBindTop = 66;
constexpr int kBindRowHeight = 20;
constexpr int kBindRows = 15;
// One more edge than there are cells: cell c runs from kCellLeft[c] up to, not including,
// kCellLeft[c + 1], so the second covers x 290 to 383.
constexpr int kCellLeft[OptionsScreen::kCells + 1] = {196, 290, 384, 452};

constexpr int kMessageTop = 372;
constexpr int kHintTop = 398;

// The order is that of cell_: 0 and 1 are the key slots and 2 the pad button, which the tests of
// cell < 2 depend on.
constexpr std::string_view kCellNames[OptionsScreen::kCells] = {"key1", "key2", "pad"};

std::string_view LanguageName(std::string_view lang) {
    if (lang == "ja") return "日本語";
    if (lang == "en") return "English";
    // An unlisted language is shown by its code. The view then points into the caller's string,
    // which must outlive it.
    return lang;
}

// A text drawn as it is, in every language: key names, language names.
void PlainText(Canvas& c, int x, int y, std::string_view text, Color colour, int px) {
    // Translation is switched off for this one text and must be switched on again, or the texts
    // drawn afterwards would stay untranslated.
    c.SetTranslated(false);
    ScreenText(c, x, y, text, colour, px, false);
    c.SetTranslated(true);
}

std::string KeysText(const Binding& b, int key) {
    // 0 marks an empty slot; PutKey(0) is how one is emptied.
    if (key == 0) return "-";
    return (b.action->ctrl ? "Ctrl+" : "") + KeyName(key);
}

std::string ButtonText(int button) {
    return button == kNoButton ? "-" : std::string(ButtonName(button));
}

}  // namespace

// --- the opener ---------------------------------------------------------------------------

bool OptionsOpener::Key(FrontEnd& fe, int key) {
    // Returning false leaves the key unhandled. The host must exist because the screen's
    // constructor dereferences it.
    if (key != kKeyO || fe.options_host() == nullptr) return false;
    const GameState& st = fe.game().st;
    const bool title = TitleScreenShowing(fe.screen());
    // During a run the page opens only while the run is paused and not over.
    const bool paused_run = RunScreenShowing(fe.screen()) && st.paused != 0 && st.game_over == 0;
    if (!title && !paused_run) return false;
    OptionsScreen::OpenOn(fe);
    return true;
}

bool OptionsOpener::MouseDown(FrontEnd& fe, int x, int y) {
    if (!TitleScreenShowing(fe.screen()) || !kOptionsLabel.Has(x, y)) return false;
    // Goes through Key, so the label obeys the same conditions as the O key.
    return Key(fe, kKeyO);
}

void OptionsOpener::Draw(FrontEnd& fe, Canvas& c) {
    if (fe.options_host() != nullptr && TitleScreenShowing(fe.screen())) {
        ScreenButton(c, kOptionsLabel, "OPTIONS  O", 16);
    }
}

// --- the screen ---------------------------------------------------------------------------

OptionsScreen::OptionsScreen(FrontEnd& fe) : fe_(fe), host_(*fe.options_host()) {
    // From here on fe_ holds a pointer to this screen, so the destructor has to take it back.
    fe_.SetKeyCatcher(this);
}

OptionsScreen::~OptionsScreen() { fe_.SetKeyCatcher(nullptr); }

void OptionsScreen::OpenOn(FrontEnd& fe) {
    // Checks the host before the constructor dereferences it, and does not stack a second page on
    // an open one.
    if (fe.options_host() == nullptr || Find(fe) != nullptr) return;
    fe.Open(std::make_unique<OptionsScreen>(fe));
}

OptionsScreen* OptionsScreen::Find(FrontEnd& fe) {
    // Looks only at the top of the stack: an options page beneath another screen is not found.
    auto* top = dynamic_cast<OptionsScreen*>(fe.TopScreen());
    return top != nullptr && top->open() ? top : nullptr;
}

std::string_view OptionsScreen::MainRowName(int row) {
    // The order must match the row constants used in Change and the labels in DrawMain, since all
    // are indexed by the same row.
    constexpr std::string_view kNames[kMainRows] = {"music",      "effects",  "mute",     "scale",
                                                    "fullscreen", "language", "bindings", "reset"};
    return row >= 0 && row < kMainRows ? kNames[row] : std::string_view();
}

int OptionsScreen::BindingCount() const { return static_cast<int>(BindingsInForce().all().size()); }

std::string OptionsScreen::RowName() const {
    if (page_ == Page::kMain) return std::string(MainRowName(row_));
    return std::string(BindingsInForce().all()[static_cast<std::size_t>(row_)].name());
}

std::string_view OptionsScreen::CellName() const {
    return page_ == Page::kBindings ? kCellNames[cell_] : std::string_view();
}

bool OptionsScreen::CellFixed(int binding, int cell) const {
    const Binding& b = BindingsInForce().all()[static_cast<std::size_t>(binding)];
    // Cells 0 and 1 are judged as key slots; the pad cell is fixed when the action takes no
    // button.
    return cell < 2 ? Bindings::SlotFixed(b, cell) : !Bindings::TakesButton(b);
}

bool OptionsScreen::Choose(std::string_view row, std::string_view cell) {
    // Any wait is dropped even when nothing matches; page, row and cell then stay as they were.
    // The main page's names are tried first, and for them the cell is ignored.
    waiting_ = Waiting::kNone;
    for (int r = 0; r < kMainRows; ++r) {
        if (MainRowName(r) != row) continue;
        page_ = Page::kMain;
        row_ = r;
        return true;
    }
    const auto all = BindingsInForce().all();
    for (int r = 0; r < static_cast<int>(all.size()); ++r) {
        if (all[static_cast<std::size_t>(r)].name() != row) continue;
        for (int c = 0; c < kCells; ++c) {
            if (kCellNames[c] != cell) continue;
            page_ = Page::kBindings;
            row_ = r;
            cell_ = c;
            // Moves no row, but scrolls so that the chosen one is in view.
            Move(0);
            return true;
        }
    }
    return false;
}

void OptionsScreen::Move(int rows) {
    const int count = page_ == Page::kMain ? kMainRows : BindingCount();
    row_ = std::clamp(row_ + rows, 0, count - 1);
    // Keeps row_ among the 15 rows shown: for row 20, top_ must lie between 6 and 20, so coming
    // from 0 it becomes 6 and the row is the last one in view.
    top_ = std::clamp(top_, std::max(0, row_ - kBindRows + 1), row_);
}

void OptionsScreen::PlaySound() { fe_.media_log().PlaySound(1, "sel.wav"); }

void OptionsScreen::Change(int direction) {
    const bool up = direction > 0;
    switch (row_) {
        case kMusic:
            Say(host_.Change(up ? WindowKey::kMusicUp : WindowKey::kMusicDown));
            PlaySound();
            break;
        case kEffects:
            Say(host_.Change(up ? WindowKey::kEffectsUp : WindowKey::kEffectsDown));
            // The sound at the new level.
            PlaySound();
            break;
        case kScale: Say(host_.Change(up ? WindowKey::kScaleUp : WindowKey::kScaleDown)); break;
        // Mute and full screen send the same key for either direction.
        case kMute: Say(host_.Change(WindowKey::kMute)); break;
        case kFullscreen: Say(host_.Change(WindowKey::kFullscreen)); break;
        case kLanguage: {
            const std::vector<std::string> langs = host_.Languages();
            // With fewer than two languages there is nothing to change to.
            if (langs.size() < 2) return;
            const auto at = std::find(langs.begin(), langs.end(), host_.Values().lang);
            // A current language missing from the list counts as the first.
            const int now = at == langs.end() ? 0 : static_cast<int>(at - langs.begin());
            const int n = static_cast<int>(langs.size());
            // Wraps both ways: with three languages, -1 from the first gives (0 - 1 + 3) % 3 = 2.
            const std::string next = langs[static_cast<std::size_t>((now + direction + n) % n)];
            Say(host_.SetLanguage(next));
            // Texts outside this page can change with the language too, so the whole window is
            // painted again.
            fe_.PaintWhole();
            break;
        }
        default: break;
    }
}

void OptionsScreen::Activate() {
    if (page_ == Page::kBindings) {
        // On the bindings page Enter acts on the chosen cell. On the main page it does nothing for
        // the volumes and the scale, which need a direction.
        StartWaiting();
        return;
    }
    switch (row_) {
        case kMute:
        case kFullscreen:
        case kLanguage: Change(1); break;
        case kBindingsRow:
            page_ = Page::kBindings;
            // row_ changes its meaning with the page, so it starts over, together with the cell
            // and the scroll position.
            row_ = 0;
            cell_ = 0;
            top_ = 0;
            message_.clear();
            break;
        // A default-constructed Bindings replaces the whole set, through the same path as a single
        // change.
        case kReset: StoreBindings(Bindings{}, "キー設定を初期値に戻しました"); break;
        default: break;
    }
}

void OptionsScreen::Back() {
    waiting_ = Waiting::kNone;
    if (page_ == Page::kBindings) {
        page_ = Page::kMain;
        // row_ may be past the end of the main page's rows, so it has to be set again; it lands on
        // the row that opened the bindings.
        row_ = kBindingsRow;
        message_.clear();
        return;
    }
    Close();
}

bool OptionsScreen::Key(FrontEnd&, int key) {
    switch (key) {
        case kKeyUp: Move(-1); break;
        case kKeyDown: Move(1); break;
        case kKeyLeft:
        case kKeyRight:
            if (page_ == Page::kMain) {
                Change(key == kKeyRight ? 1 : -1);
            } else {
                // Stops at the first and last cell, unlike the language, which wraps.
                cell_ = std::clamp(cell_ + (key == kKeyRight ? 1 : -1), 0, kCells - 1);
            }
            break;
        case kKeyEnter: Activate(); break;
        case kKeyEscape:
        case kKeyO: Back(); break;
        case kKeyCtrlQ:
            // Quit anywhere: the box asks over what the options covered.
            waiting_ = Waiting::kNone;
            Close();
            fe_.AskQuit();
            break;
        default: break;
    }
    return true;
}

bool OptionsScreen::Pad(FrontEnd&, PadKey button, int& key) {
    switch (button) {
        case PadKey::kZ:
        case PadKey::kStart: key = kKeyEnter; return true;
        case PadKey::kX: key = kKeyEscape; return true;
        default: return false;
    }
}

void OptionsScreen::StartWaiting() {
    // A fixed cell is refused before any wait begins, so the player is not asked for a press that
    // could not be used.
    if (CellFixed(row_, cell_)) {
        Say("この欄は変えられません");
        return;
    }
    waiting_ = cell_ < 2 ? Waiting::kKey : Waiting::kButton;
    // Tick counts this down; a press of the wrong kind does not start it again.
    wait_ticks_ = kWaitTicks;
    message_.clear();
}

void OptionsScreen::StoreBindings(const Bindings& b, const std::string& said) {
    std::string note = host_.SetBindings(b);
    // An empty note from the host lets the prepared message through; otherwise the host's own
    // words are shown in its place.
    Say(note.empty() ? said : note);
}

void OptionsScreen::PutKey(int sdl) {
    const std::string_view name = BindingsInForce().all()[static_cast<std::size_t>(row_)].name();
    // The change is made on a copy, so a refused key leaves the bindings in force untouched.
    Bindings b = BindingsInForce();
    std::string_view lost;
    if (!b.SetKey(name, cell_, sdl, &lost)) {
        Say(KeyName(sdl) + " は変えられません");
        return;
    }
    // Find is dereferenced without a test because the name was read from the bindings that b was
    // copied from.
    const Binding& now = *b.Find(name);
    const std::string label(now.action->label);
    if (sdl == 0) {
        StoreBindings(b, label + " のキーを空にしました");
    } else if (!lost.empty()) {
        StoreBindings(b, KeyName(sdl) + " は " + std::string(b.Find(lost)->action->label) +
                             " から外れました");
    } else {
        StoreBindings(b, label + " のキーを " + KeyName(sdl) + " にしました");
    }
}

void OptionsScreen::PutButton(int button) {
    const std::string_view name = BindingsInForce().all()[static_cast<std::size_t>(row_)].name();
    // Works as PutKey does: a copy is edited, a refusal ends here, and kNoButton empties the cell.
    Bindings b = BindingsInForce();
    std::string_view lost;
    if (!b.SetButton(name, button, &lost)) {
        Say(std::string(ButtonName(button)) + " は変えられません");
        return;
    }
    const std::string label(b.Find(name)->action->label);
    if (button == kNoButton) {
        StoreBindings(b, label + " のボタンを空にしました");
    } else if (!lost.empty()) {
        StoreBindings(b, std::string(ButtonName(button)) + " は " +
                             std::string(b.Find(lost)->action->label) + " から外れました");
    } else {
        StoreBindings(b, label + " のボタンを " + std::string(ButtonName(button)) + " にしました");
    }
}

void OptionsScreen::CatchKey(int sdl) {
    if (waiting_ == Waiting::kNone) return;
    // The wait ends before the key is acted on; only the last branch puts it back.
    const Waiting was = std::exchange(waiting_, Waiting::kNone);
    // Escape cancels and Enter empties the cell in either kind of wait, so neither of them can be
    // bound here.
    if (sdl == SdlKeyOf('\x1b')) {
        Say("やめました");
    } else if (sdl == SdlKeyOf('\r')) {
        if (was == Waiting::kKey) {
            PutKey(0);
        } else {
            PutButton(kNoButton);
        }
    } else if (was == Waiting::kKey) {
        PutKey(sdl);
    } else {
        // The countdown keeps its value, so stray keys cannot prolong the wait.
        waiting_ = was;  // a button is wanted
    }
}

void OptionsScreen::CatchButton(int button) {
    if (waiting_ == Waiting::kNone) return;
    const Waiting was = std::exchange(waiting_, Waiting::kNone);
    // Start cancels either kind of wait and so cannot be bound here.
    if (button == static_cast<int>(SdlButton::kStart)) {
        Say("やめました");
    } else if (was == Waiting::kButton) {
        PutButton(button);
    } else {
        waiting_ = was;  // a key is wanted
    }
}

void OptionsScreen::Tick(FrontEnd&) {
    // The count goes down only while something is awaited, as && skips the decrement otherwise.
    if (waiting_ != Waiting::kNone && --wait_ticks_ <= 0) {
        waiting_ = Waiting::kNone;
        Say("時間切れ: 変えませんでした");
    }
}

bool OptionsScreen::MouseDown(FrontEnd&, int x, int y) {
    // Tested before the wait, so the button also works during one, where Back cancels it; other
    // clicks are then ignored.
    if (kPageBackButton.Has(x, y)) {
        Back();
        return true;
    }
    if (waiting_ != Waiting::kNone) return true;
    if (page_ == Page::kMain) {
        const int row = (y - kMainTop) / kMainRowHeight;
        // The test of y rejects points above the list, which the division can truncate to row 0.
        // With rows 30 high from 64 on, y 93 is row 0 and y 94 row 1.
        if (y < kMainTop || row >= kMainRows || x < kPageRowLeft || x >= kPageRowRight) return true;
        row_ = row;
        // From the left arrow on, the middle of the value decides: x 224 to 337 lowers, 338 and
        // beyond raises. A click on the row's name goes to Activate instead.
        if (x >= kArrowLeft && (row == kMusic || row == kEffects || row == kScale)) {
            Change(x < kValueMiddle ? -1 : 1);
        } else if (x >= kArrowLeft && row == kLanguage) {
            Change(x < kValueMiddle ? -1 : 1);
        } else {
            Activate();
        }
        return true;
    }
    const int shown = (y - kBindTop) / kBindRowHeight;
    // The row on the page is offset by the scroll: y = 110 gives (110 - 66) / 20 = 2, which is
    // binding 7 when top_ is 5.
    if (y < kBindTop || shown >= kBindRows || top_ + shown >= BindingCount()) return true;
    for (int c = 0; c < kCells; ++c) {
        // A click on the action's name or right of the last cell matches none and leaves the
        // choice as it is.
        if (x < kCellLeft[c] || x >= kCellLeft[c + 1]) continue;
        row_ = top_ + shown;
        cell_ = c;
        StartWaiting();
    }
    return true;
}

bool OptionsScreen::MouseMove(FrontEnd&, int x, int y) {
    if (waiting_ != Waiting::kNone || x < kPageRowLeft || x >= kPageRowRight) return true;
    if (page_ == Page::kMain) {
        const int row = (y - kMainTop) / kMainRowHeight;
        // Hovering chooses a row on the main page only; on the bindings page the choice stays
        // until a click, key or wheel step.
        if (y >= kMainTop && row < kMainRows) row_ = row;
    }
    return true;
}

bool OptionsScreen::Wheel(FrontEnd&, int steps) {
    // No scrolling during a wait, since it could move row_, and PutKey and PutButton store into
    // the row that is chosen when the press comes.
    if (page_ == Page::kBindings && waiting_ == Waiting::kNone) {
        top_ = std::clamp(top_ - steps, 0, std::max(0, BindingCount() - kBindRows));
        // Pulls the choice into the part now in view: scrolling from top_ 0 to 3 with row 1 chosen
        // moves it to row 3.
        row_ = std::clamp(row_, top_, top_ + kBindRows - 1);
    }
    return true;
}

void OptionsScreen::Draw(FrontEnd&, Canvas& c) {
    ScreenPage(c);
    ScreenText(c, 28, 18, "OPTIONS", kLime, 18);
    if (page_ == Page::kMain) {
        DrawMain(c);
    } else {
        DrawBindings(c);
    }
    if (waiting_ != Waiting::kNone) {
        // Counts a tick as a sixteenth of a second and rounds up: 16 ticks show 1, 17 show 2, and
        // the last tick still shows 1 rather than 0.
        const int seconds = (wait_ticks_ * 625 + 9999) / 10000;
        ScreenText(c, 28, kMessageTop,
                   (waiting_ == Waiting::kKey
                        ? "キーを押してください (Enter: なし / Esc: やめる) 残り"
                        : "ボタンを押してください (Enter: なし / Start: やめる) 残り") +
                       std::to_string(seconds) + "秒",
                   kChosenYellow, 12, false);
    } else if (!message_.empty()) {
        ScreenText(c, 28, kMessageTop, message_, kChosenYellow, 12, false);
    }
    ScreenButton(c, kPageBackButton, "戻る  Esc", 13);
}

void OptionsScreen::DrawMain(Canvas& c) {
    constexpr std::string_view kLabels[kMainRows] = {
        "BGM の音量",     "効果音の音量", "ミュート", "表示の倍率",
        "フルスクリーン", "言語",         "キー設定", "キー設定を初期値に戻す"};
    // Read from the host at each draw, so the page keeps no copy that could fall out of step after
    // a change.
    const OptionValues v = host_.Values();
    for (int row = 0; row < kMainRows; ++row) {
        const int y = kMainTop + row * kMainRowHeight;
        const bool chosen = row == row_;
        if (chosen) ChosenRow(c, y, kMainRowHeight);
        const Color colour = chosen ? kChosenYellow : kLime;
        ScreenText(c, 40, y + 7, kLabels[row], colour, 14);
        std::string value;
        bool arrows = false;
        switch (row) {
            case kMusic:
                value = std::to_string(v.music) + "%";
                arrows = true;
                break;
            case kEffects:
                value = std::to_string(v.effects) + "%";
                arrows = true;
                break;
            case kMute: value = v.muted ? "ON" : "OFF"; break;
            case kScale:
                value = "×" + std::to_string(v.scale) + " / " + std::to_string(v.max_scale);
                arrows = !v.fullscreen;
                break;
            case kFullscreen: value = v.fullscreen ? "ON" : "OFF"; break;
            case kLanguage:
                value = LanguageName(v.lang);
                // The arrows are left out in the same case in which Change returns without doing
                // anything.
                arrows = host_.Languages().size() > 1;
                break;
            default: break;
        }
        if (arrows) {
            PlainText(c, kArrowLeft, y + 7, "◀", colour, 14);
            PlainText(c, kArrowRight, y + 7, "▶", colour, 14);
        }
        PlainText(c, kValueLeft + 20, y + 7, value, colour, 14);
        if (row == kMusic && v.muted)
            ScreenText(c, kValueLeft + 90, y + 9, "(ミュート中)", kDimGreen, 11);
    }
    ScreenText(c, 24, kHintTop, "↑↓: 選ぶ  ←→: 変える  Enter: 決める", kDimGreen, 12, false);
}

void OptionsScreen::DrawBindings(Canvas& c) {
    ScreenText(c, 150, 22, "キー設定", kDimGreen, 14);
    ScreenText(c, 32, kBindTop - 18, "操作", kDimGreen, 12, false);
    ScreenText(c, kCellLeft[0] + 4, kBindTop - 18, "キー 1", kDimGreen, 12, false);
    ScreenText(c, kCellLeft[1] + 4, kBindTop - 18, "キー 2", kDimGreen, 12, false);
    ScreenText(c, kCellLeft[2] + 4, kBindTop - 18, "パッド", kDimGreen, 12, false);
    const auto all = BindingsInForce().all();
    // Stops at the 15 rows that fit or at the end of the table, whichever comes first.
    for (int shown = 0; shown < kBindRows && top_ + shown < static_cast<int>(all.size()); ++shown) {
        const int row = top_ + shown;
        const Binding& b = all[static_cast<std::size_t>(row)];
        const int y = kBindTop + shown * kBindRowHeight;
        const bool chosen = row == row_;
        if (chosen) ChosenRow(c, y, kBindRowHeight);
        ScreenText(c, 32, y + 3, b.action->label, chosen ? kChosenYellow : kLime, 12, false);
        for (int cell = 0; cell < kCells; ++cell) {
            const bool here = chosen && cell == cell_;
            if (here) {
                c.SetBrushStyle(BrushStyle::kSolid);
                c.SetBrushColor(waiting_ != Waiting::kNone ? kBoxButtonLit : kButtonGreen);
                // Ending 2 pixels short on the right and at the bottom keeps the highlight clear
                // of the next cell and row.
                c.FillRect(kCellLeft[cell], y, kCellLeft[cell + 1] - 2, y + kBindRowHeight - 2);
            }
            const std::string text = cell < 2 ? KeysText(b, b.keys[static_cast<std::size_t>(cell)])
                                              : ButtonText(b.button);
            // A fixed cell stays dim even under the cursor, showing that Enter will not change it.
            const Color colour = CellFixed(row, cell) ? kDimGreen : here ? kChosenYellow : kLime;
            PlainText(c, kCellLeft[cell] + 4, y + 3, text, colour, 12);
        }
    }
    if (top_ > 0) PlainText(c, 440, kBindTop - 18, "▲", kDimGreen, 12);
    // Marks rows below the view: with 20 bindings it shows until top_ reaches 5.
    if (top_ + kBindRows < static_cast<int>(all.size())) {
        PlainText(c, 440, kBindTop + kBindRows * kBindRowHeight - 4, "▼", kDimGreen, 12);
    }
    ScreenText(c, 24, kHintTop, "Enter: 変える  ←→: 欄  Esc: 戻る", kDimGreen, 12, false);
}

}  // namespace karnea
