// binding_lines.cpp -- reading and writing settings.txt's "bind" lines.
#include "app/binding_lines.hpp"

#include <vector>

#include "platform/text_scan.hpp"
#include "ui/key_names.hpp"

namespace karnea {

// The word must stand alone: "bind" by itself, or followed by a space or tab. "binding x" is no
// bind line, nor is one with blanks before the word.
bool IsBindLine(std::string_view line) {
    return line == "bind" || line.starts_with("bind ") || line.starts_with("bind\t");
}

// Works in two passes: the words are first read into keys and a button, then put on a copy of the
// bindings. The line replaces what the action had, so keys or a button it leaves out are cleared
// where they are not fixed.
bool ApplyBindLine(std::string_view line, Bindings& b, std::string& why) {
    std::string_view rest = line;
    NextWord(rest);  // "bind"
    const std::string_view name = NextWord(rest);
    const Binding* was = b.Find(name);
    if (was == nullptr) {
        why = name.empty() ? "no action named" : "no action named " + std::string(name);
        return false;
    }
    std::vector<int> keys;
    int button = kNoButton;
    bool pad_given = false;
    while (!rest.empty()) {
        const std::string_view word = NextWord(rest);
        if (word.empty()) break;
        // "pad" ends the list of keys: one button name must follow, and nothing after that.
        if (word == "pad") {
            const std::string_view button_name = NextWord(rest);
            button = ButtonOfName(button_name);
            if (button == kNoButton) {
                why = "no controller button named " + std::string(button_name);
                return false;
            }
            pad_given = true;
            if (!NextWord(rest).empty()) {
                why = "text after the controller button";
                return false;
            }
            break;
        }
        const int key = KeyOfName(word);
        if (key == 0) {
            why = "no key named " + std::string(word);
            return false;
        }
        for (const int k : keys) {
            if (k == key) {
                why = std::string(word) + " named twice";
                return false;
            }
        }
        keys.push_back(key);
    }
    // Changes go to a copy, so a return of false further down leaves b untouched even after some
    // keys are set.
    Bindings changed = b;
    // The fixed slots stay; the keys named fill the others in order.
    std::vector<int> slots;
    for (int slot = 0; slot < kKeysPerBinding; ++slot) {
        if (Bindings::SlotFixed(*was, slot)) continue;
        changed.SetKey(name, slot, 0);
        slots.push_back(slot);
    }
    std::size_t next = 0;
    for (const int key : keys) {
        // BindLines writes the fixed keys out too, so a line may name them again; they are skipped
        // here and use up no free slot.
        if (key == was->keys[0] && Bindings::SlotFixed(*was, 0)) continue;
        if (key == was->keys[1] && Bindings::SlotFixed(*was, 1)) continue;
        if (Bindings::FixedKey(key)) {
            why = KeyName(key) + " stays with its own action";
            return false;
        }
        // With slot 0 fixed, slots holds only slot 1: one new key fits, a second one stops here.
        if (next == slots.size()) {
            why = "more keys than it takes";
            return false;
        }
        changed.SetKey(name, slots[next++], key);
    }
    if (Bindings::TakesButton(*was)) {
        if (button != kNoButton && Bindings::FixedButton(button)) {
            why = std::string(ButtonName(button)) + " stays with its own action";
            return false;
        }
        // Without "pad" the button is still kNoButton here, which takes the old one away.
        changed.SetButton(name, button);
    } else if (pad_given && button != was->button) {
        why = "its controller button is fixed";
        return false;
    }
    b = changed;
    return true;
}

std::string BindLines(const Bindings& b) {
    std::string out;
    for (const Binding& binding : b.all()) {
        out += "bind ";
        out += binding.name();
        for (const int key : binding.keys) {
            // An empty slot leaves no mark, so a lone key in the second of two free slots is read
            // back into the first.
            if (key != 0) out += " " + KeyName(key);
        }
        if (binding.button != kNoButton) {
            out += " pad ";
            out += ButtonName(binding.button);
        }
        out += '\n';
    }
    return out;
}

// Starts from the default bindings and applies the lines in order, so of two good lines for one
// action the later wins.
Bindings BindingsOf(const Settings& s, std::vector<std::string>* damaged) {
    Bindings b;
    for (const BindLine& line : s.binds) {
        std::string why;
        if (!ApplyBindLine(line.text, b, why) && damaged != nullptr) {
            damaged->push_back("line " + std::to_string(line.number) + ": " + line.text + ": " +
                               why);
        }
    }
    return b;
}

std::vector<BindLine> BindLinesOf(const Bindings& b) {
    std::vector<BindLine> lines;
    const std::string all = BindLines(b);
    std::string_view text = all;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        lines.push_back({std::string(text.substr(0, lf))});
        // Relies on BindLines ending each line with a newline: were one not found, npos + 1 would
        // wrap to 0 and the loop would not end.
        text.remove_prefix(lf + 1);
    }
    return lines;
}

void SettleBindLines(Settings& s, std::vector<std::string>* damaged) {
    // The right side is built in full from the old lines before it replaces them.
    s.binds = BindLinesOf(BindingsOf(s, damaged));
}

}  // namespace karnea
