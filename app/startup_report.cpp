// startup_report.cpp -- the start-up time report of the window.
#include "app/startup_report.hpp"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace karnea {
namespace {

double NowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A launch time: nanoseconds since the epoch, digits only, within the last minute (so "1"
// names no launch time).
std::optional<double> LaunchMs(const char* text) {
    if (*text == '\0') return std::nullopt;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
    }
    const double launch = static_cast<double>(std::strtoull(text, nullptr, 10)) / 1e6;
    const double now = NowMs(CLOCK_REALTIME);
    if (launch > now || launch < now - 60e3) return std::nullopt;
    return launch;
}

// The program's start, read before the static objects of every part of it are made (the
// dynamic loader before it takes about a millisecond).
double program_start_ms = 0;
__attribute__((constructor(101))) void NoteProgramStart() {
    program_start_ms = NowMs(CLOCK_MONOTONIC);
}

}  // namespace

std::optional<StartupReport> StartupReport::FromEnvironment() {
    const char* value = std::getenv("KARNEA_STARTUP_REPORT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    if (const auto launch = LaunchMs(value)) return StartupReport(Base::kRealtime, *launch);
    return StartupReport(Base::kMonotonic, program_start_ms);
}

double StartupReport::ElapsedMs() const {
    return NowMs(base_ == Base::kRealtime ? CLOCK_REALTIME : CLOCK_MONOTONIC) - start_ms_;
}

void StartupReport::FirstFramePresented() {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "karnea6: first frame presented %.1f ms after start\n", ElapsedMs());
}

}  // namespace karnea
