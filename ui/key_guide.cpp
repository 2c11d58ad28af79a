// key_guide.cpp -- the hint line and the help box's key list, as the table of actions tells them.
#include "ui/key_guide.hpp"

#include <algorithm>
#include <vector>

#include "ui/actions.hpp"

namespace karnea {

namespace {

// The actions with a place (place_of > 0), in the order of their places.
std::vector<const Action*> Placed(int Action::*place_of) {
    std::vector<const Action*> placed;
    for (const Action& a : Actions()) {
        if (a.*place_of > 0) placed.push_back(&a);
    }
    std::ranges::stable_sort(placed, {}, [place_of](const Action* a) { return a->*place_of; });
    return placed;
}

}  // namespace

std::span<const KeyGuideEntry> TitleHints() {
    static const std::vector<KeyGuideEntry> hints = [] {
        std::vector<KeyGuideEntry> entries;
        for (const Action* a : Placed(&Action::hint_at)) entries.push_back(a->hint);
        return entries;
    }();
    return hints;
}

std::span<const KeyGuideEntry> HelpEntries() {
    static const std::vector<KeyGuideEntry> entries = [] {
        std::vector<KeyGuideEntry> out;
        const auto section = [&out](HelpSection s, std::string_view title) {
            out.push_back({"", title});
            for (const Action& a : Actions()) {
                if (a.section == s && !a.help.keys.empty()) out.push_back(a.help);
            }
        };
        section(HelpSection::kGame, "ゲーム");
        section(HelpSection::kWindow, "ウィンドウ");
        out.push_back({"", "ゲームパッド"});
        for (const Action* a : Placed(&Action::pad_help_at)) out.push_back(a->pad_help);
        return out;
    }();
    return entries;
}

}  // namespace karnea
