// long_soak_test.cpp -- laps of whole runs with the pools' bookkeeping checked every frame and
// the program's resident memory watched from outside.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/runner.hpp"

extern char** environ;

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// One lap is a whole run with Tio: every stage's schedule with Z held, the boss left alone
// for 300 frames and its fall standing in for the fight, the tally, GAME CLEAR, the ending
// and back to the title. The cat is protected and healed every 100 frames.
constexpr int kLapFrames = 7 * (1300 + 75) + 100 + 1;

std::string Dump(const fs::path& folder, const std::string& what, int lap, int stage) {
    return (folder / (what + std::to_string(lap) + "_" + std::to_string(stage) + ".json")).string();
}

std::string LapScript(const fs::path& folder, int lap) {
    const std::string guard = "set my.invuln 100000\nset my.hp 9\n";
    std::string s = "press Enter\npress Enter\n";
    for (int stage = 0; stage < 7; ++stage) {
        s += "key down Z\n";
        for (int i = 0; i < 9; ++i) s += guard + "tick 100\n";
        s += "dump " + Dump(folder, "fire", lap, stage) + "\n";
        s += "key up Z\n";
        for (int i = 0; i < 4; ++i) s += guard + "tick 100\n";
        s += "dump " + Dump(folder, "boss", lap, stage) + "\n";
        s += "set my.km 1010\ntick 75\n";
    }
    s += "dump " + (folder / ("lap" + std::to_string(lap) + ".json")).string() + "\n";
    s += "answer ok\ntick 100\npress X\ntick 1\n";
    return s;
}

long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
}

struct Soak {
    int status = -1;
    std::string output;
    long first_stage_rss_kb = -1;  // sampled when the first stage's first dump appears
    std::vector<long> lap_rss_kb;  // sampled when each lap's dump appears
    double seconds = 0;
};

// Runs the script headless and samples the resident size each time a lap ends.
Soak RunSampled(const GameFolder& folder, const std::string& script, int laps) {
    const fs::path file = folder.Write("soak.txt", script);
    const std::string out = (folder / "soak.out").string();
    const std::string root = folder.path().string();
    const std::string script_path = file.string();
    std::vector<std::string> args = {KARNEA_EXECUTABLE, "--headless", "--root",   root,
                                     "--seed",          "11",         "--script", script_path};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (kSanitized) {
        // Freed blocks wait in the sanitizer's quarantine (256 MB by default) and count as
        // resident until it is full: kept well below the slack, a lap's growth is a leak.
        const char* options = std::getenv("ASAN_OPTIONS");
        std::string with = options != nullptr ? std::string(options) + ":" : std::string();
        setenv("ASAN_OPTIONS", (with + "quarantine_size_mb=32").c_str(), 1);
    }
    Soak soak;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return soak;
    int status = 0;
    const fs::path first_dump = Dump(folder.path(), "fire", 0, 0);
    for (;;) {
        if (soak.first_stage_rss_kb < 0 && fs::exists(first_dump)) {
            soak.first_stage_rss_kb = ResidentKb(pid);
        }
        const int lap = static_cast<int>(soak.lap_rss_kb.size());
        if (lap < laps && fs::exists(folder / ("lap" + std::to_string(lap) + ".json"))) {
            soak.lap_rss_kb.push_back(ResidentKb(pid));
            continue;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    soak.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    soak.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    soak.output = ReadFile(out);
    return soak;
}

int Live(const Json& dump, const char* pool) {
    return static_cast<int>(dump["pools"][pool].items.size());
}

TEST(LongSoak, LapsOfWholeRunsKeepThePoolsSoundAndTheMemoryFlat) {
    // Six laps are 57,600 frames; the sanitizer build is about ten times slower and runs two.
    const int laps = kSanitized ? 2 : 6;
    GameFolder folder;
    std::string script = "tick 1\ncheck every tick\n";
    for (int lap = 0; lap < laps; ++lap) script += LapScript(folder.path(), lap);
    const Soak soak = RunSampled(folder, script, laps);
    ASSERT_EQ(soak.status, 0) << soak.output;
    EXPECT_EQ(soak.output, "");
    ASSERT_EQ(soak.lap_rss_kb.size(), static_cast<std::size_t>(laps));

    int peak_bullets = 0;
    int peak_enemies = 0;
    int peak_shots = 0;
    for (int lap = 0; lap < laps; ++lap) {
        const auto end = ReadJson(folder / ("lap" + std::to_string(lap) + ".json"));
        ASSERT_TRUE(end.has_value()) << lap;
        EXPECT_EQ((*end)["dialog"]["text"].text, "GAME CLEAR!!") << "lap " << lap;
        EXPECT_EQ((*end)["my"]["play_count"].number, lap + 1);
        for (int stage = 0; stage < 7; ++stage) {
            for (const char* what : {"fire", "boss"}) {
                const auto d = ReadJson(Dump(folder.path(), what, lap, stage));
                ASSERT_TRUE(d.has_value()) << what << lap << "_" << stage;
                EXPECT_EQ((*d)["my"]["stage"].number, stage) << "lap " << lap;
                peak_bullets = std::max(peak_bullets, Live(*d, "BulletPool"));
                peak_enemies = std::max(peak_enemies, Live(*d, "EnemyPool"));
                peak_shots = std::max(peak_shots, Live(*d, "ShotPool"));
            }
        }
    }
    const long first = soak.lap_rss_kb.front();
    const long last = soak.lap_rss_kb.back();
    // The sanitizer keeps freed blocks in quarantine for a while; allow it more slack.
    const long slack = kSanitized ? 64 * 1024 : 4 * 1024;
    std::string laps_kb;
    for (const long kb : soak.lap_rss_kb) {
        laps_kb += ' ';
        laps_kb += std::to_string(kb);
    }
    EXPECT_LE(last, first + slack) << "resident size grows lap after lap (kB):" << laps_kb;
    // The bosses' volleys fill the bullet pool, so the full pool's dropping is exercised.
    EXPECT_GE(peak_bullets, 600);
    std::printf(
        "long soak: %d frames in %.1f s, VmRSS %ld kB at 900 frames, %ld kB after lap 1, "
        "%ld kB after lap %d (laps:%s); peak live bullets %d, enemies %d, shots %d\n",
        laps * kLapFrames, soak.seconds, soak.first_stage_rss_kb, first, last, laps,
        laps_kb.c_str(), peak_bullets, peak_enemies, peak_shots);
}

// The per-frame check is no formality: a record in use past a pool's end stops the run,
// naming the line and the record.
TEST(LongSoak, TheFrameCheckStopsARunWhosePoolsAreBroken) {
    struct Case {
        const char* set;
        const char* says;
    };
    for (const Case c : {Case{"set EnemyPool[50].alive 1", "EnemyPool[50]"},
                         Case{"set BulletPool[700].alive 3", "BulletPool[700]"},
                         Case{"set ShotPool[100].alive 1", "ShotPool[100]"},
                         Case{"set SubShotPool[51].alive -1", "SubShotPool[51]"}}) {
        GameFolder folder;
        const RunResult r = RunScript(
            folder, std::string("tick 1\ncheck every tick\ntick 2\n") + c.set + "\ntick 1\n");
        EXPECT_EQ(r.status, 2) << c.set;
        EXPECT_NE(r.output.find(":5:"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace karnea::testing
