// actions.cpp -- the table of actions, and the look-ups every reader of it goes through.
#include "ui/actions.hpp"

#include <array>

namespace karnea {

namespace {

constexpr int kSdlReturn = SdlKeyOf('\r');
constexpr int kSdlKeypadEnter = SdlKeyOfScancode(88);
constexpr int kSdlRight = SdlKeyOfScancode(79);
constexpr int kSdlLeft = SdlKeyOfScancode(80);
constexpr int kSdlDown = SdlKeyOfScancode(81);
constexpr int kSdlUp = SdlKeyOfScancode(82);
constexpr int kSdlF1 = SdlKeyOfScancode(58);

using B = SdlButton;

// clang-format off
constexpr std::array kActions{
    Action{"start / choose", kKeyEnter, kSdlReturn, kSdlKeypadEnter, false, "Enter",
           PadBinding{PadKey::kStart, B::kStart, "Start"}},
    Action{"left", kKeyLeft, kSdlLeft, 0, false, "Left",
           PadBinding{PadKey::kLeft, B::kDpadLeft, "Left"}},
    Action{"up", kKeyUp, kSdlUp, 0, false, "Up", PadBinding{PadKey::kUp, B::kDpadUp, "Up"}},
    Action{"right", kKeyRight, kSdlRight, 0, false, "Right",
           PadBinding{PadKey::kRight, B::kDpadRight, "Right"}},
    Action{"down", kKeyDown, kSdlDown, 0, false, "Down",
           PadBinding{PadKey::kDown, B::kDpadDown, "Down"}},
    Action{"shot", kKeyZ, SdlKeyOf('z'), 0, false, "Z", PadBinding{PadKey::kZ, B::kA, "A"}},
    Action{"bomb", kKeyX, SdlKeyOf('x'), 0, false, "X", PadBinding{PadKey::kX, B::kB, "B"}},
    Action{"pause", kKeySpace, SdlKeyOf(' '), 0, false, "Space"},
    Action{"quit / pause", kKeyEscape, SdlKeyOf('\x1b'), 0, false, "Escape"},
    Action{"quit anywhere", kKeyCtrlQ, SdlKeyOf('q'), 0, true, "CtrlQ"},
    Action{"replay theatre", kKeyR, SdlKeyOf('r'), 0, false, "R",
           PadBinding{PadKey::kR, B::kX, "X"}},
    Action{"best runs", kKeyH, SdlKeyOf('h'), 0, false, "H", PadBinding{PadKey::kH, B::kY, "Y"}},
    Action{"stage practice", kKeyP, SdlKeyOf('p'), 0, false, "P",
           PadBinding{PadKey::kP, B::kRightShoulder, "RB"}},
    Action{"replay speed 1", kKey1, SdlKeyOf('1'), 0, false, "1"},
    Action{"replay speed 2", kKey2, SdlKeyOf('2'), 0, false, "2"},
    Action{"replay speed 4", kKey4, SdlKeyOf('4'), 0, false, "4"},
    Action{"box: yes", kKeyY, SdlKeyOf('y'), 0, false, "Y"},
    Action{"box: no", kKeyN, SdlKeyOf('n'), 0, false, "N"},
    Action{"box: next button", kKeyTab, SdlKeyOf('\t'), 0, false, "Tab"},
    Action{"help", kKeyF1, kSdlF1, 0, false, "F1",
           PadBinding{PadKey::kBack, B::kBack, "Back"}},
};
// clang-format on

}  // namespace

std::span<const Action> Actions() { return kActions; }

int KeyOfSdl(int sdl, bool ctrl) {
    for (const Action& a : kActions) {
        if ((a.sdl == sdl || (a.sdl_also != 0 && a.sdl_also == sdl)) && (!a.ctrl || ctrl)) {
            return a.key;
        }
    }
    return 0;
}

int KeyOfScript(std::string_view name) {
    for (const Action& a : kActions) {
        if (a.script == name) return a.key;
    }
    return 0;
}

int KeyOfPad(PadKey pad) {
    for (const Action& a : kActions) {
        if (a.pad && a.pad->pad == pad) return a.key;
    }
    return 0;
}

const PadBinding* PadOfScript(std::string_view name) {
    for (const Action& a : kActions) {
        if (a.pad && a.pad->name == name) return &*a.pad;
    }
    return nullptr;
}

const PadBinding* PadOfSdl(int button) {
    for (const Action& a : kActions) {
        if (a.pad && static_cast<int>(a.pad->button) == button) return &*a.pad;
    }
    return nullptr;
}

int SdlButtonOf(PadKey pad) {
    for (const Action& a : kActions) {
        if (a.pad && a.pad->pad == pad) return static_cast<int>(a.pad->button);
    }
    return -1;
}

}  // namespace karnea
