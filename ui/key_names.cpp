// key_names.cpp -- key and button names, both ways.
#include "ui/key_names.hpp"

#include <array>
#include <charconv>

#include "ui/actions.hpp"

namespace karnea {

namespace {

// Translates SDL keycodes and controller button numbers into names and back. Both directions read
// the same constant tables, with number ranges worked out for function and keypad keys, so a name
// made from a positive keycode reads back as that keycode. Unknown names give 0 for a key and -1
// for a button.
struct Named {
    std::string_view name;
    int sdl;
};

constexpr int Sc(int scancode) { return SdlKeyOfScancode(scancode); }

// Keys whose keycode is not their own letter or digit.
constexpr std::array kNamedKeys{
    Named{"Enter", SdlKeyOf('\r')},
    Named{"Escape", SdlKeyOf('\x1b')},
    Named{"Space", SdlKeyOf(' ')},
    Named{"Tab", SdlKeyOf('\t')},
    Named{"Backspace", SdlKeyOf('\b')},
    Named{"Delete", SdlKeyOf('\x7f')},
    Named{"Minus", SdlKeyOf('-')},
    Named{"Equals", SdlKeyOf('=')},
    Named{"LeftBracket", SdlKeyOf('[')},
    Named{"RightBracket", SdlKeyOf(']')},
    Named{"Backslash", SdlKeyOf('\\')},
    Named{"Semicolon", SdlKeyOf(';')},
    Named{"Quote", SdlKeyOf('\'')},
    Named{"Backquote", SdlKeyOf('`')},
    Named{"Comma", SdlKeyOf(',')},
    Named{"Period", SdlKeyOf('.')},
    Named{"Slash", SdlKeyOf('/')},
    Named{"Right", Sc(79)},
    Named{"Left", Sc(80)},
    Named{"Down", Sc(81)},
    Named{"Up", Sc(82)},
    Named{"Insert", Sc(73)},
    Named{"Home", Sc(74)},
    Named{"PageUp", Sc(75)},
    Named{"End", Sc(77)},
    Named{"PageDown", Sc(78)},
    Named{"KeypadEnter", Sc(88)},
    Named{"Keypad0", Sc(98)},
    Named{"KeypadPeriod", Sc(99)},
    Named{"KeypadPlus", Sc(87)},
    Named{"KeypadMinus", Sc(86)},
    Named{"KeypadMultiply", Sc(85)},
    Named{"KeypadDivide", Sc(84)},
    Named{"LeftCtrl", Sc(224)},
    Named{"LeftShift", Sc(225)},
    Named{"LeftAlt", Sc(226)},
    Named{"RightCtrl", Sc(228)},
    Named{"RightShift", Sc(229)},
    Named{"RightAlt", Sc(230)},
};

// SDL's controller buttons by their numbers.
constexpr std::array<std::string_view, 15> kButtonNames{"A",     "B",     "X",    "Y",    "Back",
                                                        "Guide", "Start", "LS",   "RS",   "LB",
                                                        "RB",    "Up",    "Down", "Left", "Right"};

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Comparing sizes first keeps b[i] in range and stops a prefix from matching a longer name.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

}  // namespace

std::string KeyName(int sdl) {
    // SDL's letter keycodes are the lowercase characters, so 'q' is named "Q".
    if (sdl >= 'a' && sdl <= 'z') return std::string(1, static_cast<char>(sdl - 'a' + 'A'));
    if (sdl >= '0' && sdl <= '9') return std::string(1, static_cast<char>(sdl));
    const int f1 = SdlKeyOfScancode(58);
    // F1 to F12 have consecutive scancodes from 58: f1 + 3 gives "F4".
    if (sdl >= f1 && sdl < f1 + 12) return "F" + std::to_string(sdl - f1 + 1);
    const int kp1 = SdlKeyOfScancode(89);
    // Covers 1 to 9 only; keypad 0 comes after 9 in scancode order, so the table names it.
    if (sdl >= kp1 && sdl < kp1 + 9) return "Keypad" + std::to_string(sdl - kp1 + 1);
    for (const Named& k : kNamedKeys) {
        if (k.sdl == sdl) return std::string(k.name);
    }
    // Keeps a key without a name expressible: the number is the keycode itself, which KeyOfName
    // parses back.
    return "Key" + std::to_string(sdl);
}

int KeyOfName(std::string_view name) {
    // Any other single character falls through and ends as 0.
    if (name.size() == 1) {
        const char c = Lower(name[0]);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return SdlKeyOf(c);
    }
    // Searched before the numbered forms, because number_after refuses a leading zero and would
    // turn "Keypad0" away.
    for (const Named& k : kNamedKeys) {
        if (SameName(k.name, name)) return k.sdl;
    }
    // F1..F12, Keypad1..Keypad9, Key<number>.
    const auto number_after = [name](std::string_view prefix, int& n) {
        // The name must be longer than the prefix, so digits is never empty when digits[0] is read
        // below.
        if (name.size() <= prefix.size() || !SameName(name.substr(0, prefix.size()), prefix)) {
            return false;
        }
        const std::string_view digits = name.substr(prefix.size());
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The number must fit an int and use up the rest of the name, without a leading zero:
        // "F12" passes, "F12x" and "F05" do not.
        return ec == std::errc() && end == digits.data() + digits.size() && digits[0] != '0';
    };
    int n = 0;
    // 57 + n maps 1 to scancode 58, the F1 that KeyName counts from; "F13" gives 0.
    if (number_after("F", n)) return n >= 1 && n <= 12 ? SdlKeyOfScancode(57 + n) : 0;
    if (number_after("Keypad", n)) return n >= 1 && n <= 9 ? SdlKeyOfScancode(88 + n) : 0;
    // Accepts only the spelling KeyName would produce, so each key has one numeric form at most:
    // "Key97" is refused because 97 is named "A".
    if (number_after("Key", n) && n > 0 && KeyName(n) == "Key" + std::to_string(n)) return n;
    return 0;
}

std::string_view ButtonName(int button) {
    // Checked while still signed, since a negative number cast to size_t would become a huge
    // index.
    if (button < 0 || button >= static_cast<int>(kButtonNames.size())) return {};
    return kButtonNames[static_cast<std::size_t>(button)];
}

int ButtonOfName(std::string_view name) {
    for (std::size_t i = 0; i < kButtonNames.size(); ++i) {
        // Case matters here, unlike in KeyOfName: "Start" gives 6, "start" gives -1.
        if (kButtonNames[i] == name) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace karnea
