// signals.cpp -- a flag and a pipe written by the signal handler; a watchdog thread reads the pipe.
#include "app/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

namespace karnea {
namespace {

std::atomic<int> g_signals{0};
int g_pipe[2] = {-1, -1};

// Only async-signal-safe calls here.
void OnQuitSignal(int) {
    if (g_signals.fetch_add(1) > 0) {
        constexpr char kAgain[] = "karnea6: second quit signal, ending now\n";
        [[maybe_unused]] const ssize_t n = ::write(2, kAgain, sizeof kAgain - 1);
        ::_exit(1);
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
}

void Watchdog(int deadline_ms) {
    char byte = 0;
    while (::read(g_pipe[0], &byte, 1) < 0) {
    }
    // The loop saves and returns well within the deadline; past it, the process is stuck.
    std::this_thread::sleep_for(std::chrono::milliseconds(deadline_ms));
    std::fprintf(stderr, "karnea6: did not close within %d ms of the quit signal, ending now\n",
                 deadline_ms);
    std::fflush(nullptr);
    ::_exit(1);
}

}  // namespace

void InstallQuitSignals(int deadline_ms) {
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC) != 0) return;
    std::thread(Watchdog, deadline_ms).detach();
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool QuitSignalled() { return g_signals.load() > 0; }

}  // namespace karnea
