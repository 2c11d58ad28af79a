// startup_report.cpp -- the start-up time report of the window.
#include "app/startup_report.hpp"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

}  // namespace

std::optional<unsigned long long> StartupReport::StartTicks(std::string_view stat_line) {
    const std::size_t close = stat_line.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    // After the name: field 3 (state) onwards; the start time is field 22.
    std::istringstream fields{std::string(stat_line.substr(close + 1))};
    std::string field;
    for (int n = 3; n <= 22; ++n) {
        if (!(fields >> field)) return std::nullopt;
    }
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    return std::strtoull(field.c_str(), nullptr, 10);
}

std::optional<StartupReport> StartupReport::FromEnvironment() {
    const char* value = std::getenv("KARNEA_STARTUP_REPORT");
    if (value == nullptr || *value == '\0') return std::nullopt;
    if (const auto launch = LaunchMs(value)) return StartupReport(Base::kRealtime, *launch);
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    const auto ticks = StartTicks(line);
    const long per_second = sysconf(_SC_CLK_TCK);
    if (!ticks || per_second <= 0) return std::nullopt;
    // The kernel counts a process's start on the boot clock, suspended time included.
    return StartupReport(Base::kBoottime,
                         static_cast<double>(*ticks) * 1e3 / static_cast<double>(per_second));
}

double StartupReport::ElapsedMs() const {
    return NowMs(base_ == Base::kRealtime ? CLOCK_REALTIME : CLOCK_BOOTTIME) - start_ms_;
}

void StartupReport::FirstFramePresented() {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "karnea6: first frame presented %.1f ms after start\n", ElapsedMs());
}

}  // namespace karnea
