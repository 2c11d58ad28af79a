// signals.cpp -- a flag and a pipe written by the signal handler; a watchdog thread reads the pipe.
#include "app/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/save_watch.hpp"

namespace karnea {
namespace {

// Turns quit signals into a flag for the program's loop and watches that the close which follows
// makes progress. The handler stores the first signal and writes a byte to a pipe; a detached
// thread sleeps on that pipe, then waits for a second byte while checking on the saves. That
// thread ends the process on the second byte or when the deadline runs out.
constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> g_first_signal{0};
// Stays -1 until the close has saved everything, so any value from 0 up is an exit status.
std::atomic<int> g_close_status{-1};
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls here: one byte for the first signal, one more for the same
// signal again (the user insists); another kind of signal after the first asks nothing new.
void OnQuitSignal(int signal) {
    int first = 0;
    // A failed exchange puts the stored signal in first. After SIGINT, a SIGTERM therefore returns
    // here, while another SIGINT goes on to write its byte.
    if (!g_first_signal.compare_exchange_strong(first, signal) && first != signal) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

std::string Joined(const std::vector<SavedFile>& files, bool ok) {
    std::string out;
    for (const SavedFile& f : files) {
        if (f.ok != ok) continue;
        if (!out.empty()) out += ", ";
        out += f.path;
    }
    return out;
}

// Between two saves: says what the close saved since the signal, and ends the process.
[[noreturn]] void EndNow(long long signalled, bool insisted, int deadline_ms) {
    // Comes before the status is read, so a close that completes during this call still counts as
    // complete.
    const std::vector<SavedFile> saved = StopSaves(signalled);
    const int closed_status = g_close_status.load();
    std::string why = insisted ? "second " + std::string(QuitSignalName()) + ", ending now"
                               : "the close made no progress for " + std::to_string(deadline_ms) +
                                     " ms after " + QuitSignalName() + ", ending now";
    if (closed_status >= 0) {
        why += "; everything was saved";
    } else {
        const std::string ok = Joined(saved, true);
        const std::string failed = Joined(saved, false);
        why += ok.empty() ? "; nothing was saved since the signal"
                          : "; saved since the signal: " + ok +
                                "; whatever else the close had to save was not written";
        if (!failed.empty()) why += "; could not save: " + failed;
    }
    std::fprintf(stderr, "karnea6: %s\n", why.c_str());
    // _exit skips the flushing of stdio buffers, so all open output streams are flushed here.
    std::fflush(nullptr);
    ::_exit(closed_status >= 0 ? closed_status : 1);
}

// A negative timeout waits without limit. False covers a timeout as well as a failed poll or read,
// so callers simply try again.
bool ReadByte(int timeout_ms) {
    pollfd p{g_pipe[0], POLLIN, 0};
    char byte = 0;
    return ::poll(&p, 1, timeout_ms) > 0 && ::read(g_pipe[0], &byte, 1) == 1;
}

void Watchdog(int deadline_ms) {
    while (!ReadByte(-1)) {
    }
    const long long signalled = SteadyMs();
    for (;;) {
        // The 20 ms wait also paces the loop, which would otherwise spin.
        if (ReadByte(20)) EndNow(signalled, true, deadline_ms);
        if (AnySaveUnderWay()) continue;
        // Each save activity after the signal restarts the deadline: with a signal at 1000, a save
        // ending at 4000 and a deadline of 5000, the end comes at about 9000.
        const long long last = std::max(signalled, LastSaveActivityMs());
        if (SteadyMs() - last >= deadline_ms) EndNow(signalled, false, deadline_ms);
    }
}

}  // namespace

void InstallQuitSignals(int deadline_ms) {
    // A second call finds the pipe open and does nothing. If the pipe can't be made, no handler is
    // installed and the signals keep their former effect.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    std::thread(Watchdog, deadline_ms).detach();
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kQuitSignals) {
        struct sigaction old {};
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignalled() { return g_first_signal.load() != 0; }

const char* QuitSignalName() {
    switch (g_first_signal.load()) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        case SIGHUP: return "SIGHUP";
        default: return "a quit signal";
    }
}

void CloseSaved(int status) { g_close_status.store(status); }

}  // namespace karnea
