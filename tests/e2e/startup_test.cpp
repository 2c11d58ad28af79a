// startup_test.cpp -- the start-up report: one line on stderr once the window's first frame
// is shown, timed from the program's own start or from a launch time given to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// The milliseconds of every report line in a run's output: a line that reads exactly
// "karnea6: first frame presented D.D ms after start" (D: one or more digits, one decimal).
std::vector<double> Reports(const std::string& output) {
    const std::string head = "karnea6: first frame presented ";
    const std::string tail = " ms after start";
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    std::vector<double> ms;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) break;  // a report ends its line
        const std::string_view line(output.data() + start, end - start);
        start = end + 1;
        if (line.size() <= head.size() + tail.size() || line.substr(0, head.size()) != head ||
            line.substr(line.size() - tail.size()) != tail) {
            continue;
        }
        const std::string_view number =
            line.substr(head.size(), line.size() - head.size() - tail.size());
        const std::size_t dot = number.find('.');
        if (dot == std::string_view::npos || !digits(number.substr(0, dot)) ||
            number.size() - dot != 2 || !digits(number.substr(dot + 1))) {
            continue;
        }
        ms.push_back(std::stod(std::string(number)));
    }
    return ms;
}

TEST(Startup, TheWindowReportsItsFirstFrameOnceWhenAsked) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    GameFolder folder;
    const fs::path script = folder.Write("window.txt", "tick 3\nclose\n");
    // Each case runs the game once, writes its output to NAME.out and the milliseconds from
    // just before the launch to the end of the run to NAME.wall.
    const fs::path driver = folder.Write("drive.sh", R"sh(#!/bin/sh
run() {
  name=$1; shift
  start=$(date +%s%N)
  if [ "$name" = launch ]; then
    KARNEA_STARTUP_REPORT=$(date +%s%N) "$@" >"$name.out" 2>&1
  else
    "$@" >"$name.out" 2>&1
  fi
  echo $(( ($(date +%s%N) - start) / 1000000 )) >"$name.wall"
}
# The game through a link whose name has spaces and parentheses.
ln -s "$1" "./k) 6 (x"
game="./k) 6 (x"; shift
KARNEA_STARTUP_REPORT=1 run stat "$game" "$@"
run launch "$game" "$@"
run none "$game" "$@"
KARNEA_STARTUP_REPORT=1 run headless "$game" --headless "$@"
# A shell that works for 2 s and then becomes the game, as scripts/play does after its build.
KARNEA_STARTUP_REPORT=1 run exec sh -c 'sleep 2; exec "$0" "$@"' "$game" "$@"
)sh");
    fs::permissions(driver, fs::perms::owner_all, fs::perm_options::add);
    const RunResult r = RunGame(
        {"--root", folder.path().string(), "--seed", "5", "--script", script.string()},
        "cd '" + folder.path().string() +
            "' && ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x768x24' ./drive.sh");
    const struct {
        const char* name;
        bool reports;
    } cases[] = {
        {"stat", true}, {"launch", true}, {"none", false}, {"headless", false}, {"exec", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = ReadFile(folder / (std::string(c.name) + ".out"));
        const std::string wall = ReadFile(folder / (std::string(c.name) + ".wall"));
        ASSERT_FALSE(wall.empty()) << "the case did not run: " << r.output;
        const std::vector<double> ms = Reports(output);
        if (!c.reports) {
            EXPECT_EQ(ms.size(), 0u) << output;
            EXPECT_EQ(output.find("first frame"), std::string::npos) << output;
            continue;
        }
        ASSERT_EQ(ms.size(), 1u) << output;
        EXPECT_GT(ms[0], 0.0);
        // Some leeway for the shell's own clock readings around the run.
        EXPECT_LE(ms[0], std::stod(wall) + 10.0) << "the frame came before the run ended";
        if (std::string(c.name) == "exec") {
            EXPECT_LT(ms[0], std::stod(wall) - 1500.0)
                << "counted from the game's own start, not the shell's before it";
        }
    }
}

}  // namespace
}  // namespace karnea::testing
