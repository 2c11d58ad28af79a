// event_wait.cpp -- poll(2) on the X11 connection and the joysticks' nodes, then SDL's pump.
#include "platform/sdl/event_wait.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

namespace karnea {
namespace {

// A pad whose node cannot be watched is still read by SDL's pump, at least this often.
constexpr int kUnwatchedPadMs = 8;

// Readable once an event was posted since the last wait read it; -1 when none could be made
// (a post then waits for the next wake, as a push does).
int PostedFd() {
    static const int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return fd;
}

std::vector<std::string> SdlPadNodes() {
    std::vector<std::string> nodes;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        const char* path = SDL_JoystickPathForIndex(i);
        nodes.emplace_back(path != nullptr ? path : "");
    }
    return nodes;
}

void* X11DisplayOf(SDL_Window* window) {
    if (window == nullptr) return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (SDL_GetWindowWMInfo(window, &wm) != SDL_TRUE || wm.subsystem != SDL_SYSWM_X11)
        return nullptr;
    return wm.info.x11.display;
}

}  // namespace

bool PostEvent(SDL_Event& e) {
    if (SDL_PushEvent(&e) != 1) return false;
    // After the push: the wait that wakes finds the event queued. (The one failure, a full
    // counter, leaves the descriptor readable anyway.)
    const std::uint64_t one = 1;
    const ssize_t written = PostedFd() >= 0 ? write(PostedFd(), &one, sizeof one) : 0;
    static_cast<void>(written);
    return true;
}

EventWait::EventWait(SDL_Window* window) : EventWait(window, SdlPadNodes) {}

EventWait::EventWait(SDL_Window* window, PadNodes pads)
    : display_(X11DisplayOf(window)), pad_nodes_(std::move(pads)) {}

EventWait::~EventWait() { ClosePads(); }

int EventWait::watched_pads() const {
    return static_cast<int>(
        std::count_if(pad_fds_.begin(), pad_fds_.end(), [](int fd) { return fd >= 0; }));
}

void EventWait::ClosePads() {
    for (int fd : pad_fds_) {
        if (fd >= 0) close(fd);
    }
    pad_fds_.clear();
    pad_paths_.clear();
    unwatched_pad_ = false;
}

void EventWait::WatchPads() {
    std::vector<std::string> paths = pad_nodes_();
    if (paths == pad_paths_) return;
    ClosePads();
    for (const std::string& path : paths) {
        // A device without a node (SDL's virtual joystick) changes only when this thread says.
        const int fd = path.empty() ? -1 : open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && !path.empty()) unwatched_pad_ = true;
        pad_fds_.push_back(fd);
    }
    pad_paths_ = std::move(paths);
}

void EventWait::DrainPads(std::span<const pollfd> polled) {
    // Whole input events (24 bytes each) fit; a longer HID report is cut, which is no matter.
    char buffer[24 * 170];
    for (std::size_t i = 0; i < pad_fds_.size(); ++i) {
        int& fd = pad_fds_[i];
        const short revents = polled[i].revents;
        if (fd < 0 || revents == 0) continue;
        bool gone = (revents & (POLLERR | POLLHUP | POLLNVAL)) != 0;
        while (!gone) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n > 0 || (n < 0 && errno == EINTR)) continue;
            if (n < 0 && errno == EAGAIN) break;
            gone = true;  // the end of the file, or the device's error
        }
        if (gone) {  // unplugged: SDL will say so, and the list of nodes changes
            close(fd);
            fd = -1;
            unwatched_pad_ = true;
        }
    }
}

bool EventWait::Next(SDL_Event& e, int timeout_ms) {
    // SDL's wait pumps the events first itself: a poll before it would pump twice.
    if (display_ == nullptr || SDL_NumJoysticks() == 0) {
        ClosePads();
        return SDL_WaitEventTimeout(&e, std::max(timeout_ms, 0)) != 0;
    }
    if (SDL_PollEvent(&e) != 0) return true;
    if (timeout_ms <= 0) return false;
    auto* display = static_cast<Display*>(display_);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        WatchPads();
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        int wait = static_cast<int>(left);
        if (unwatched_pad_) wait = std::min(wait, kUnwatchedPadMs);
        XFlush(display);
        // Events Xlib has read already would not stir the connection.
        if (XEventsQueued(display, QueuedAlready) == 0) {
            polled_.assign(1, pollfd{ConnectionNumber(display), POLLIN, 0});
            polled_.push_back(pollfd{PostedFd(), POLLIN, 0});  // ignored when -1
            for (int fd : pad_fds_) polled_.push_back(pollfd{fd, POLLIN, 0});
            if (poll(polled_.data(), polled_.size(), wait) > 0) {
                if (polled_[1].revents != 0) {
                    // Read to wait again; what was posted is in SDL's queue.
                    std::uint64_t posts = 0;
                    const ssize_t got = read(PostedFd(), &posts, sizeof posts);
                    static_cast<void>(got);
                }
                DrainPads(std::span<const pollfd>(polled_).subspan(2));
            }
        }
        if (SDL_PollEvent(&e) != 0) return true;
    }
}

}  // namespace karnea
