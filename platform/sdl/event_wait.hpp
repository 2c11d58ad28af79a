// event_wait.hpp -- waits for the window's next event without SDL's polling loop.
//
// While any joystick is connected, SDL_WaitEventTimeout no longer sleeps on the display: it
// pumps and sleeps one millisecond in turn, a thousand wake-ups a second, which on the title
// screen triples the main thread's processor time (bench/platform_paths.md). For an X11 window this
// waits in poll(2) instead, on the display's connection and on descriptors of its own for the
// joysticks' device nodes (each reader of an input device gets every event, so reading ours
// takes nothing from SDL's), and lets SDL pump when one of them stirs or the time is up. An
// event another thread pushes wakes SDL's own wait but not the poll: such a thread posts it
// with PostEvent, which also wakes the poll.
#pragma once

#include <poll.h>

#include <functional>
#include <span>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace karnea {

class EventWait {
public:
    // The device nodes of the connected joysticks (an empty one for a device that has none).
    using PadNodes = std::function<std::vector<std::string>()>;

    // For SDL's joysticks; a window that is not on X11 (or none) waits in SDL.
    explicit EventWait(SDL_Window* window);
    EventWait(SDL_Window* window, PadNodes pads);
    ~EventWait();
    EventWait(const EventWait&) = delete;
    EventWait& operator=(const EventWait&) = delete;

    // As SDL_WaitEventTimeout: true with the next event in `e`, false once `timeout_ms` passed
    // without one (at once for 0). An event another thread pushes with SDL_PushEvent waits for
    // the next wake; one posted with PostEvent ends the wait.
    bool Next(SDL_Event& e, int timeout_ms);

    // The pad nodes being watched now.
    int watched_pads() const;

private:
    void WatchPads();
    void ClosePads();
    // Reads what the pads sent (`polled`: their entries of the last poll, in pad_fds_'s
    // order); a pad that went away is no longer watched.
    void DrainPads(std::span<const pollfd> polled);

    void* display_ = nullptr;  // the X11 display SDL opened; null: SDL's own wait
    PadNodes pad_nodes_;
    std::vector<std::string> pad_paths_;  // as last read from pad_nodes_
    std::vector<int> pad_fds_;            // -1: not watched
    std::vector<pollfd> polled_;          // the display's connection, the posts, the pads
    bool unwatched_pad_ = false;          // a pad with a node that could not be watched
};

// As SDL_PushEvent, from any thread, and then wakes the EventWait waiting in poll(2). True once
// the event is queued.
bool PostEvent(SDL_Event& e);

}  // namespace karnea
