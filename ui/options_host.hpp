// options_host.hpp -- what the options screen changes and the window keeps: the volumes, mute,
// scale, fullscreen, the texts' language and the key bindings (app/window_controls.hpp holds
// them, with settings.txt). Each change takes effect at once.
#pragma once

#include <string>
#include <vector>

#include "ui/actions.hpp"
#include "ui/bindings.hpp"

namespace karnea {

struct OptionValues {
    int music = 100;  // percent
    int effects = 100;
    bool muted = false;
    int scale = 1;
    int max_scale = 1;
    bool fullscreen = false;
    std::string lang;  // "ja", "en"
    bool operator==(const OptionValues&) const = default;
};

class OptionsHost {
public:
    virtual ~OptionsHost() = default;
    virtual OptionValues Values() const = 0;
    // What the window's own key does (not the screenshot); the note that says what it did.
    virtual std::string Change(WindowKey key) = 0;
    // The languages there are texts for, the game's own first.
    virtual std::vector<std::string> Languages() const = 0;
    // Shows the texts in `lang` from now on and keeps it; the note when it cannot.
    virtual std::string SetLanguage(const std::string& lang) = 0;
    // Puts the bindings in force and keeps them; the note when they cannot be kept.
    virtual std::string SetBindings(const Bindings& bindings) = 0;
};

// Takes the next key or controller button pressed, whatever it is bound to: the options screen
// waiting for a new binding. Keys as SDL keycodes, buttons as SDL's numbers.
class KeyCatcher {
public:
    virtual ~KeyCatcher() = default;
    virtual bool Catching() const = 0;
    virtual void CatchKey(int sdl) = 0;
    virtual void CatchButton(int button) = 0;
};

}  // namespace karnea
