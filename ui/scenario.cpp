// scenario.cpp -- the script interpreter: one command a line, '#' starts a comment.
#include "ui/scenario.hpp"

#include <fstream>
#include <optional>

#include "core/state_fields.hpp"
#include "platform/image_io.hpp"
#include "platform/text_scan.hpp"
#include "ui/actions.hpp"
#include "ui/bindings.hpp"
#include "ui/key_names.hpp"
#include "ui/screens/options_screen.hpp"

namespace karnea {

namespace {

// Turns ParseNumber's success flag into an optional, so that callers can test presence and range
// in one condition.
std::optional<long long> ParseInt(std::string_view s) {
    long long v = 0;
    if (!ParseNumber(s, v)) return std::nullopt;
    return v;
}

// Takes both signed and unsigned spellings of a 32-bit value, -2147483648 to 4294967295. The upper
// half wraps to the same bits, so 4294967295 is stored as -1, while 4294967296 is refused.
std::optional<i32> ParseI32(std::string_view s) {
    const auto v = ParseInt(s);
    if (!v || *v < INT32_MIN || *v > UINT32_MAX) return std::nullopt;
    return static_cast<i32>(static_cast<std::uint32_t>(*v));
}

// A double-quoted text with \" \\ \r \n escapes.
std::optional<std::string> ParseText(std::string_view s) {
    // The size test comes first because a lone quote would otherwise pass as both the opening and
    // the closing one.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    std::string out;
    // Runs strictly between the outer quotes, so "" gives an empty text, which is a valid value
    // and not a failure.
    for (std::size_t i = 1; i + 1 < s.size(); ++i) {
        char ch = s[i];
        if (ch == '\\') {
            // A backslash just before the closing quote has nothing left to escape: in "\" the
            // index is 1 and the size 3, so the text is refused instead of taking the closing
            // quote as content.
            if (i + 2 >= s.size()) return std::nullopt;
            const char e = s[++i];
            ch = e == 'r' ? '\r' : e == 'n' ? '\n' : e;
            // An escape other than the four known ones is an error, so a mistyped one stops the
            // script instead of passing through as a plain letter.
            if (e != 'r' && e != 'n' && e != '"' && e != '\\') return std::nullopt;
        } else if (ch == '"') {
            // A bare quote inside would end the text early, so it has to be written as an escape.
            return std::nullopt;
        }
        out += ch;
    }
    return out;
}

std::optional<bool> ParseBool(std::string_view s) {
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

// Parses the whole value before it stores anything, so a value of the wrong type leaves the field
// as it was. The result is the error text, empty on success, as in the other functions here that
// return a string to Run.
std::string SetField(const NamedField& f, std::string_view value) {
    switch (f.type) {
        case NamedField::Type::kInt:
            if (const auto v = ParseI32(value)) {
                f.as_int() = *v;
                return {};
            }
            return "expected an integer";
        case NamedField::Type::kBool:
            if (const auto v = ParseBool(value)) {
                f.as_bool() = *v;
                return {};
            }
            return "expected true or false";
        case NamedField::Type::kText:
            if (const auto v = ParseText(value)) {
                f.as_text() = *v;
                return {};
            }
            return "expected a double-quoted text";
    }
    // Reached only when the type is none of the three cases above.
    return "bad field";
}

// Looks the name up by a linear search and stops at the first match, so of two fields with one
// name the later could not be set.
std::string SetIn(std::vector<NamedField> fields, std::string_view name, std::string_view value) {
    for (const NamedField& f : fields) {
        if (f.name == name) return SetField(f, value);
    }
    return "no field named " + std::string(name);
}

// "POOL[i].NAME" or "POOL[i].slots[k]".
std::string SetPoolSlot(GameState& st, std::string_view path, std::string_view value) {
    // In "EnemyPool[3].hp" open is 9 and close is 11, which makes the index "3" and the slot path
    // "hp". Both searches find the first bracket, so in "POOL[3].slots[4]" they still belong to
    // the record and not to the slot.
    const std::size_t open = path.find('[');
    const std::size_t close = path.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        close + 1 >= path.size() || path[close + 1] != '.') {
        return "bad path";
    }
    const std::string_view pool_name = path.substr(0, open);
    const PoolInfo* pool = FindPool(pool_name);
    if (pool == nullptr) return "no pool named " + std::string(pool_name);
    const auto index = ParseInt(path.substr(open + 1, close - open - 1));
    // The bound is the size of the record array, not the pool's last index. A script can therefore
    // fill a record past the last one, and CheckInvariants reports it if that record counts as
    // alive.
    if (!index || *index < 0 || *index >= kPoolRecords) return "record index out of range";
    const std::string_view slot_path = path.substr(close + 2);
    int slot = -1;
    // The two tests together need at least seven characters, so size() - 7 cannot wrap below zero.
    // For "slots[13]" the size is 9, and the two characters from offset 6 are the number.
    if (slot_path.starts_with("slots[") && slot_path.ends_with("]")) {
        const auto k = ParseInt(slot_path.substr(6, slot_path.size() - 7));
        // A number that is bad or outside 0..13 leaves slot at -1, and the test below then reports
        // it like an unknown name.
        if (k && *k >= 0 && *k < 14) slot = static_cast<int>(*k);
    } else {
        slot = PoolSlot(pool_name, slot_path);
    }
    if (slot < 0) return "no slot named " + std::string(slot_path);
    // The value is read last, so path errors are reported before value errors, and the record is
    // written only when everything has parsed.
    const auto v = ParseI32(value);
    if (!v) return "expected an integer";
    (st.*(pool->pool))[static_cast<std::size_t>(*index)][slot] = *v;
    return {};
}

// The spawn cursors and the frame counter with their ranges: the game indexes its pools and
// ring with the cursors, so a script may only set them inside those ranges.
struct Cursor {
    const char* name;
    // A pointer to member, so that the one constant table serves whichever GameState it is applied
    // to.
    i32 GameState::*value;
    int last;
};
// Read by both CheckInvariants and SetStatePath, so the range a script may set and the range the
// check accepts stay the same. The last value is inclusive, hence kRingEntries - 1 for the ring.
constexpr Cursor kCursors[] = {{"enemy_slot", &GameState::enemy_slot, kLastEnemy},
                               {"shot_slot", &GameState::shot_slot, kLastShot},
                               {"subshot_slot", &GameState::subshot_slot, kLastSubShot},
                               {"bullet_slot", &GameState::bullet_slot, kLastBullet},
                               {"fx_index", &GameState::fx_index, kRingEntries - 1},
                               {"frame_no", &GameState::frame_no, 999}};

// The pools' and the ring's bookkeeping: no record in use past a pool's last index, every
// cursor inside its range, and no ring entry past the 500 in use. Empty when all hold.
std::string CheckInvariants(const GameState& st) {
    // Goes through pools, cursors and ring in that order and returns the first breach only; later
    // ones show up once it is mended.
    for (const PoolInfo& pool : Pools()) {
        const Pool& records = st.*(pool.pool);
        // Starts just past the pool's last index: a pool whose last is 9 has records 10 to
        // kPoolRecords - 1 tested for a nonzero alive().
        for (int i = pool.last + 1; i < kPoolRecords; ++i) {
            if (records[i].alive() != 0) {
                return std::string(pool.name) + "[" + std::to_string(i) +
                       "] is in use past the pool's last record";
            }
        }
    }
    for (const Cursor& c : kCursors) {
        const i32 value = st.*(c.value);
        if (value < 0 || value > c.last) {
            return std::string(c.name) + " is " + std::to_string(value) + ", out of 0.." +
                   std::to_string(c.last);
        }
    }
    // The ring's arrays are longer than the part in use, and a nonzero age in that tail counts as
    // a live effect.
    for (int i = kRingEntries; i < kRingArrays; ++i) {
        if (st.fx.fx_age[i] != 0) {
            return "effect " + std::to_string(i) + " is live past the ring's last entry";
        }
    }
    return {};
}

// What one script run carries from line to line. Each command method returns an error text, empty
// on success, which Run hands up to RunScenario. The front end and the tick source are borrowed
// and must outlive it. RunScenario fills the first three members by position, so their order
// matters.
struct Scenario {
    FrontEnd& fe;
    TickSource& ticks;
    ScenarioResult result;
    // Once set it stays on for the rest of the script, since no command clears it.
    bool check_every_tick = false;

    std::string Run(std::string_view line);
    std::string PressKey(std::string_view name, bool down);
    std::string Options(std::string_view rest);
    std::string Key(std::string_view rest);
    std::string PadButton(std::string_view rest);
    std::string Mouse(std::string_view verb, std::string_view rest);
    std::string AnswerBox(std::string_view rest);
    std::string WriteFile(std::string_view verb, std::string_view rest);
};

// A key as the player presses it, through the bindings in force: its name (ui/key_names.hpp),
// after "Ctrl+" or "Shift+" when held with it ("CtrlQ" is Ctrl+Q). A key bound to nothing does
// nothing; a window key does what it does in the window.
std::string Scenario::PressKey(std::string_view name, bool down) {
    bool ctrl = false;
    bool shift = false;
    // Strips prefixes until none is left, so "Ctrl+Shift+Q" and "Shift+Ctrl+Q" both end as Q with
    // the two flags set.
    for (;;) {
        if (name.starts_with("Ctrl+")) {
            ctrl = true;
            name.remove_prefix(5);
        } else if (name.starts_with("Shift+")) {
            shift = true;
            name.remove_prefix(6);
        } else {
            break;
        }
    }
    if (name == "CtrlQ") {
        ctrl = true;
        name = "Q";
    }
    const int sdl = KeyOfName(name);
    if (sdl == 0) return "unknown key " + std::string(name);
    // Comes before any binding is looked up: while the front end is catching keys, the key goes to
    // it raw, even if it is a window key or bound to nothing. The release is swallowed, as the
    // press alone is the catch.
    if (fe.CatchingKeys()) {
        if (down) fe.CatchKey(sdl);
        return {};
    }
    // Window keys are tried before game keys, so a key that is one never reaches KeyDown. They act
    // on the press, and their release counts as handled.
    if (const WindowKey window = WindowKeyOfSdl(sdl, shift); window != WindowKey::kNone) {
        if (down) fe.PressWindowKey(window);
        return {};
    }
    const int code = KeyOfSdl(sdl, ctrl);
    // An unbound key is a success and not an error, so a script can show that pressing it has no
    // effect.
    if (code == 0) return {};
    if (down) {
        fe.KeyDown(code);
    } else {
        fe.KeyUp(code);
    }
    return {};
}

// "options open" opens the options over whatever shows, as O does on the title; "options row
// NAME [CELL]" chooses a row of it (ui/screens/options_screen.hpp).
std::string Scenario::Options(std::string_view rest) {
    // NextWord takes a word off the front of rest, so whatever remains afterwards shows whether
    // the line has extra text.
    const std::string_view what = NextWord(rest);
    if (what == "open") {
        if (!rest.empty()) return "unexpected text after options open";
        // Without a host there is nothing to open the options on, so this is tested before OpenOn
        // is called.
        if (fe.options_host() == nullptr) return "this run has no options";
        OptionsScreen::OpenOn(fe);
        return {};
    }
    if (what != "row") return "expected options open or options row NAME";
    // The row command needs the options already open, by "options open" or by the script's own key
    // presses.
    OptionsScreen* options = OptionsScreen::Find(fe);
    if (options == nullptr) return "the options are not open";
    const std::string_view row = NextWord(rest);
    const std::string_view cell = NextWord(rest);
    if (!rest.empty()) return "unexpected text after the row";
    // A row given without a cell means its "key1" cell, so "options row NAME" and "options row
    // NAME key1" choose the same one.
    if (!options->Choose(row, cell.empty() ? "key1" : cell)) {
        return "no options row " + std::string(row) + (cell.empty() ? "" : " " + std::string(cell));
    }
    return {};
}

std::string Scenario::Key(std::string_view rest) {
    const std::string_view action = NextWord(rest);
    const std::string_view name = NextWord(rest);
    if (!rest.empty()) return "unexpected text after the key";
    // Checked before PressKey, which receives only a flag and would treat any other word as a
    // release.
    if (action != "down" && action != "up") return "expected key down or key up";
    return PressKey(name, action == "down");
}

// "pad down|up|press NAME": a controller's button by its name (ui/key_names.hpp), through the
// bindings in force.
std::string Scenario::PadButton(std::string_view rest) {
    const std::string_view action = NextWord(rest);
    const std::string_view name = NextWord(rest);
    const int button = ButtonOfName(name);
    if (button == kNoButton) return "unknown pad button " + std::string(name);
    if (!rest.empty()) return "unexpected text after the button";
    if (action != "down" && action != "up" && action != "press") {
        return "expected pad down, pad up or pad press";
    }
    // "press" passes both this test and the next, so it sends a down and then an up; "down" and
    // "up" each pass one. A failed down returns at once and no up is sent.
    if (action != "up") {
        // Goes through the tick source and not straight to the router, because a source may
        // override Pad to deliver the button its own way.
        if (std::string e = ticks.Pad(fe, button, true); !e.empty()) return e;
    }
    if (action != "down") return ticks.Pad(fe, button, false);
    return {};
}

std::string Scenario::Mouse(std::string_view verb, std::string_view rest) {
    const std::string_view name = NextWord(rest);
    const Ctl id = Screen::Find(name);
    if (id == Ctl::None || !rest.empty()) return "no control named " + std::string(name);
    int x = 0;
    int y = 0;
    fe.screen().WindowOrigin(id, x, y);
    // Aims at the middle of the control in window coordinates: one at x 100 that is 81 wide is hit
    // at 140.
    x += fe.screen()[id].width / 2;
    y += fe.screen()[id].height / 2;
    // Run passes only click or move, so the other branch is the move. A click is a press and a
    // release at the same point with no tick between them.
    if (verb == "click") {
        fe.MouseDown(x, y);
        fe.MouseUp(x, y);
    } else {
        fe.MouseMove(x, y);
    }
    return {};
}

std::string Scenario::AnswerBox(std::string_view rest) {
    const std::string_view word = NextWord(rest);
    MessageAnswer answer{};
    if (word == "yes") {
        answer = MessageAnswer::kYes;
    } else if (word == "no") {
        answer = MessageAnswer::kNo;
    } else if (word == "ok") {
        answer = MessageAnswer::kOk;
    } else {
        return "expected answer yes, no or ok";
    }
    // The word was judged first, so a misspelt answer is reported as such even when no box is
    // open.
    if (fe.OpenMessage() == nullptr) return "no message box is open";
    if (!fe.Answer(answer)) return "the open message box has no such button";
    return {};
}

std::string Scenario::WriteFile(std::string_view verb, std::string_view rest) {
    // The whole rest of the line is the path, so a file name may hold spaces.
    const std::string path(TrimBlanks(rest));
    if (path.empty()) return "expected a file name";
    if (verb == "screenshot") {
        std::string error;
        if (!SavePng(path, fe.Render().image(), error))
            return "cannot write " + path + ": " + error;
        return {};
    }
    // Binary mode keeps the line ends as DumpState wrote them on every platform.
    std::ofstream out(path, std::ios::binary);
    out << DumpState(fe.Shown());
    // One test covers opening, writing and flushing, since a stream that failed to open stays
    // failed through the output and the flush.
    if (!out.flush()) return "cannot write " + path;
    return {};
}

std::string Scenario::Run(std::string_view line) {
    std::string_view rest = line;
    const std::string_view verb = NextWord(rest);
    if (verb == "tick") {
        const auto n = ParseInt(rest);
        // The upper limit also keeps the later casts to int lossless.
        if (!n || *n < 0 || *n > 100000000) return "expected tick N";
        // Without the standing check the whole count goes to the tick source in one call; a false
        // result means the window was closed, which ends the script without an error.
        if (!check_every_tick) {
            if (!ticks.RunTicks(fe, static_cast<int>(*n))) result.closed = true;
            return {};
        }
        // One tick per call, so that a breach is tied to the exact tick that caused it, as in
        // "after tick 37 of 600". The state is checked even after the tick that closed the window.
        for (long long i = 0; i < *n && !result.closed; ++i) {
            if (!ticks.RunTicks(fe, 1)) result.closed = true;
            if (std::string broken = CheckInvariants(fe.game().st); !broken.empty()) {
                return "after tick " + std::to_string(i + 1) + " of " + std::to_string(*n) + ": " +
                       broken;
            }
        }
        return {};
    }
    if (verb == "check") {
        // "check" tests the invariants now; "check every tick" also after each later tick.
        if (rest == "every tick") {
            check_every_tick = true;
        } else if (!rest.empty()) {
            return "expected check or check every tick";
        }
        return CheckInvariants(fe.game().st);
    }
    if (verb == "key") return Key(rest);
    if (verb == "pad") return PadButton(rest);
    if (verb == "press") {
        // The release is sent only when the press was accepted, so an unknown key is reported
        // once.
        if (std::string e = PressKey(rest, true); !e.empty()) return e;
        return PressKey(rest, false);
    }
    if (verb == "options") return Options(rest);
    if (verb == "click" || verb == "move") return Mouse(verb, rest);
    if (verb == "answer") return AnswerBox(rest);
    if (verb == "set") {
        const std::string_view path = NextWord(rest);
        // The path is one word and all the rest is the value, which lets a quoted text hold
        // spaces.
        if (path.empty() || rest.empty()) return "expected set PATH VALUE";
        return SetStatePath(fe, path, rest);
    }
    if (verb == "screenshot" || verb == "dump") return WriteFile(verb, rest);
    if (verb == "close") {
        if (!rest.empty()) return "unexpected text after close";
        // Close first and destroy second, the same order RunScenario uses for the quit box.
        // Setting closed then stops the script, so no later line touches the destroyed form.
        fe.FormClose();
        fe.FormDestroy();
        result.closed = true;
        return {};
    }
    return "unknown command " + std::string(verb);
}

}  // namespace

// Picks the target by the shape of the path: the three prefixes first, then a bracket for a pool,
// then the cursors, and last the plain scalars. Each branch returns by itself, so a path that
// matches a prefix never falls through to a later kind.
std::string SetStatePath(FrontEnd& fe, std::string_view path, std::string_view value) {
    GameState& st = fe.game().st;
    if (path.starts_with("my.")) return SetIn(PlayerFields(st.my), path.substr(3), value);
    if (path.starts_with("items.")) {
        const std::string_view rest = path.substr(6);
        // For "items.item_hp.on" rest is "item_hp.on" and dot is 7, which splits it into the
        // item's name and its field.
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) return "bad path";
        for (const ItemInfo& item : Items()) {
            if (item.name != rest.substr(0, dot)) continue;
            Item& it = st.*(item.item);
            const std::string_view field = rest.substr(dot + 1);
            i32* target = field == "on"  ? &it.on
                          : field == "x" ? &it.x
                          : field == "y" ? &it.y
                                         : nullptr;
            // The field is settled before the value is parsed, and nothing is written until both
            // are good.
            if (target == nullptr) return "no item field named " + std::string(field);
            const auto v = ParseI32(value);
            if (!v) return "expected an integer";
            *target = *v;
            return {};
        }
        return "no item named " + std::string(rest.substr(0, dot));
    }
    if (path.starts_with("controls.")) {
        const std::string_view rest = path.substr(9);
        const std::size_t dot = rest.find('.');
        // With no dot, substr gets npos and yields the whole rest, which is harmless; the test
        // below then refuses the path before dot + 1 is used.
        const Ctl id = Screen::Find(rest.substr(0, dot));
        if (id == Ctl::None || dot == std::string_view::npos)
            return "no control in " + std::string(path);
        if (rest.substr(dot + 1) != "visible") return "only a control's visible can be set";
        const auto v = ParseBool(value);
        if (!v) return "expected true or false";
        fe.screen()[id].visible = *v;
        return {};
    }
    if (path.find('[') != std::string_view::npos) return SetPoolSlot(st, path, value);
    // Tried before the general scalars, so a cursor always meets its range check, whatever the
    // scalar list holds.
    for (const Cursor& c : kCursors) {
        if (path != c.name) continue;
        const auto v = ParseI32(value);
        if (!v) return "expected an integer";
        // Out of range is refused, not clamped: frame_no takes 999 but not 1000. A value such as
        // 4294967295 has become -1 by now and fails the lower bound.
        if (*v < 0 || *v > c.last) {
            return std::string(c.name) + " must be 0.." + std::to_string(c.last);
        }
        st.*(c.value) = *v;
        return {};
    }
    return SetIn(StateScalars(st), path, value);
}

ScenarioResult RunScenario(FrontEnd& fe, TickSource& ticks, std::string_view script) {
    Scenario sc{fe, ticks, {}};
    int number = 0;
    std::size_t start = 0;
    // The comparison includes size() so that a last line without a newline, or an empty one, still
    // gets its pass. For "a\nb" start goes 0, 2, 4, and 4 is past the size of 3.
    while (start <= script.size() && !sc.result.closed) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        // Counts blank and comment lines too, so the number reported is the line's place in the
        // script.
        ++number;
        std::string_view line = script.substr(start, end - start);
        // Only the first '#' and the first quote are compared: in press Z # "x" the '#' comes
        // first and the line is cut there, while in "a#b" the quote comes first and the line stays
        // whole.
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            // A '#' inside a quoted text is part of the text.
            const std::size_t quote = line.find('"');
            if (quote == std::string_view::npos || hash < quote) line = line.substr(0, hash);
        }
        line = TrimBlanks(line);
        if (!line.empty()) {
            const std::string error = sc.Run(line);
            if (!error.empty()) {
                // The first error ends the run. The remaining lines are not tried, and the form is
                // not closed here.
                sc.result.ok = false;
                sc.result.line = number;
                sc.result.message = error;
                return sc.result;
            }
            // A Yes to the quit box closes as the close command does.
            if (fe.QuitRequested() && !sc.result.closed) {
                // The test on closed keeps the form from being closed twice when the close
                // command, or a tick that found the window gone, has already ended the run.
                fe.FormClose();
                fe.FormDestroy();
                sc.result.closed = true;
            }
        }
        start = end + 1;
    }
    return sc.result;
}

}  // namespace karnea
