// key_guide.cpp -- the hint line and the help box's key list, as the table of actions tells them
// and the bindings in force change them.
#include "ui/key_guide.hpp"

#include <algorithm>

#include "ui/bindings.hpp"
#include "ui/key_names.hpp"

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

std::string KeyText(const Binding& b, int key) {
    return (b.action->ctrl ? "Ctrl+" : "") + KeyName(key);
}

// The keys of a guide line as the player has them: each of its " / "-separated names that is
// the table's first key (or, for a controller line, button) of a binding the player changed
// becomes that binding's keys now ("-" for none). Unchanged bindings keep the table's text.
std::string AsBound(std::string_view keys, bool pad) {
    static const Bindings defaults;
    const auto table = defaults.all();
    const auto now = BindingsInForce().all();
    std::string out;
    while (true) {
        const std::size_t sep = keys.find(" / ");
        const std::string_view token = keys.substr(0, sep);
        std::string shown(token);
        for (std::size_t i = 0; i < table.size() && i < now.size(); ++i) {
            const Binding& was = table[i];
            const Binding& is = now[i];
            if (was == is) continue;
            if (pad && was.button != kNoButton && ButtonName(was.button) == token) {
                shown = is.button == kNoButton ? "-" : std::string(ButtonName(is.button));
                break;
            }
            if (!pad && was.keys[0] != 0 && KeyText(was, was.keys[0]) == token) {
                shown.clear();
                for (const int k : is.keys) {
                    if (k == 0) continue;
                    if (!shown.empty()) shown += "/";
                    shown += KeyText(is, k);
                }
                if (shown.empty()) shown = "-";
                break;
            }
        }
        out += shown;
        if (sep == std::string_view::npos) break;
        out += " / ";
        keys.remove_prefix(sep + 3);
    }
    return out;
}

}  // namespace

std::vector<GuideLine> TitleHints() {
    std::vector<GuideLine> entries;
    for (const Action* a : Placed(&Action::hint_at)) {
        entries.push_back({AsBound(a->hint.keys, false), a->hint.what});
    }
    return entries;
}

std::vector<GuideLine> HelpEntries() {
    std::vector<GuideLine> out;
    const auto section = [&out](HelpSection s, std::string_view title) {
        out.push_back({"", title});
        for (const Action& a : Actions()) {
            if (a.section == s && !a.help.keys.empty()) {
                out.push_back({AsBound(a.help.keys, false), a.help.what});
            }
        }
    };
    section(HelpSection::kGame, "ゲーム");
    section(HelpSection::kWindow, "ウィンドウ");
    out.push_back({"", "ゲームパッド"});
    for (const Action* a : Placed(&Action::pad_help_at)) {
        out.push_back({AsBound(a->pad_help.keys, true), a->pad_help.what});
    }
    return out;
}

}  // namespace karnea
