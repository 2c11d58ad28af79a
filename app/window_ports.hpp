// window_ports.hpp -- where the front end's pictures go: the game window, or nowhere headless.
#pragma once

#include <optional>
#include <string>

#include "app/startup_report.hpp"
#include "ui/front_end.hpp"
#include "ui/window_notes.hpp"

namespace karnea {

class SdlWindow;

class NullWindow final : public WindowPort {
public:
    void Present(const Canvas&, const FrameDamage&) override {}
    void Sleep(int) override {}
};

class RealWindow final : public WindowPort {
public:
    RealWindow(SdlWindow& w, std::optional<StartupReport> report)
        : window_(w), report_(std::move(report)) {}
    void Present(const Canvas& c, const FrameDamage& damage) override;
    void Sleep(int ms) override;
    void Note(std::string text);
    SdlWindow& sdl() const { return window_; }

private:
    SdlWindow& window_;
    std::optional<StartupReport> report_;
    WindowNote note_;
    Canvas noted_;
    FrameDamage note_drawn_;  // where the last note shown went
};

}  // namespace karnea
