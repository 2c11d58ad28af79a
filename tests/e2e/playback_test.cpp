// playback_test.cpp -- a played-back run takes its start from the replay, not from the files the
// folder holds today, and writes nothing there: headless playback and the theatre's watching.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// Keys inside the first check interval and through the first stage's opening: a box that
// takes any of them puts the run out of step at once.
constexpr const char* kShortRun = R"(tick 5
press Enter
tick 3
press Enter
key down Z
key down Left
tick 40
key up Left
tick 100
key up Z
close
)";

// What a folder holds, file by file: kind, bytes, permissions and modification time.
struct Entry {
    fs::file_type type = fs::file_type::none;
    std::string bytes;
    fs::perms perms = fs::perms::none;
    fs::file_time_type mtime;
    bool operator==(const Entry&) const = default;
};

std::map<std::string, Entry> Snapshot(const fs::path& dir) {
    std::map<std::string, Entry> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const fs::file_status s = e.symlink_status();
        Entry entry;
        entry.type = s.type();
        entry.perms = s.permissions();
        if (s.type() == fs::file_type::regular) entry.bytes = ReadFile(e.path());
        std::error_code ec;
        if (s.type() != fs::file_type::symlink) entry.mtime = fs::last_write_time(e.path(), ec);
        out[fs::relative(e.path(), dir).string()] = entry;
    }
    return out;
}

// The paths added, removed or changed between two snapshots; empty when they are the same.
std::string Changes(const std::map<std::string, Entry>& before,
                    const std::map<std::string, Entry>& after) {
    std::string out;
    for (const auto& [path, entry] : after) {
        const auto was = before.find(path);
        if (was == before.end()) {
            out += " new:" + path;
        } else if (!(was->second == entry)) {
            out += " changed:" + path;
        }
    }
    for (const auto& [path, entry] : before) {
        if (after.find(path) == after.end()) out += " gone:" + path;
    }
    return out;
}

RunResult Play(const GameFolder& folder, const fs::path& replay) {
    return RunGame({"--headless", "--root", folder.path().string(), "--replay", replay.string()});
}

// The session's replay of a script run in `folder`, copied out of it to `to`.
void Record(const GameFolder& folder, const std::string& script, const fs::path& to) {
    const RunResult r = RunScript(folder, script);
    ASSERT_EQ(r.status, 0) << r.output;
    fs::copy_file(folder / "replays" / "last.rpy", to, fs::copy_options::overwrite_existing);
}

// Ways today's folder may differ from the one a run was recorded in.
struct Damage {
    const char* name;
    std::function<void(const GameFolder&)> apply;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"my.dat cut short",
         [](const GameFolder& f) {
             const std::string text = ReadFile(f / "dat/my.dat");
             f.Write("dat/my.dat", text.substr(0, text.size() / 2));
         }},
        {"my.dat holding words", [](const GameFolder& f) { f.Write("dat/my.dat", "many\r\n"); }},
        {"my.dat empty", [](const GameFolder& f) { f.Write("dat/my.dat", ""); }},
        {"my.dat missing", [](const GameFolder& f) { fs::remove(f / "dat/my.dat"); }},
        {"my.dat a folder",
         [](const GameFolder& f) {
             fs::remove(f / "dat/my.dat");
             fs::create_directory(f / "dat/my.dat");
         }},
        {"my.dat a FIFO",
         [](const GameFolder& f) {
             fs::remove(f / "dat/my.dat");
             ASSERT_EQ(mkfifo((f / "dat/my.dat").c_str(), 0644), 0);
         }},
        {"my.dat mode 000",
         [](const GameFolder& f) { fs::permissions(f / "dat/my.dat", fs::perms::none); }},
        {"my.dat of other records",
         [](const GameFolder& f) {
             std::string t;
             for (int line = 1; line <= 24; ++line) t += line == 3 ? "\r\n" : "9000000\r\n";
             f.Write("dat/my.dat", t);
         }},
        {"name.dat missing", [](const GameFolder& f) { fs::remove(f / "dat/name.dat"); }},
        {"cg/r2.jpg missing", [](const GameFolder& f) { fs::remove(f / "cg/r2.jpg"); }},
        {"cg/r2.jpg not a picture", [](const GameFolder& f) { f.Write("cg/r2.jpg", "GIF89a"); }},
    };
    return damages;
}

TEST(Playback, ARunRecordedInAHealthyFolderPlaysInStepOverTodaysDamageAndWritesNothing) {
    GameFolder recorded;
    const fs::path replay = recorded / "run.rpy";
    ASSERT_NO_FATAL_FAILURE(Record(recorded, kShortRun, replay));
    for (const Damage& d : Damages()) {
        SCOPED_TRACE(d.name);
        GameFolder folder;
        ASSERT_NO_FATAL_FAILURE(d.apply(folder));
        const auto before = Snapshot(folder.path());
        const RunResult r = Play(folder, replay);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
        EXPECT_EQ(Changes(before, Snapshot(folder.path())), "");
    }
}

// The boxes start-up showed are part of the run: the keys that answered them answer them again,
// whatever today's folder would show.
TEST(Playback, ARunRecordedUnderStartUpBoxesPlaysInStepWithTheSameBoxes) {
    GameFolder recorded;
    fs::remove(recorded / "cg/r2.jpg");
    recorded.Write("dat/my.dat", "12\r\n34\r\nTio\r\n5\r\nmany\r\n");
    const fs::path replay = recorded / "run.rpy";
    ASSERT_NO_FATAL_FAILURE(Record(
        recorded, std::string("tick 2\npress Enter\ntick 1\npress Enter\n") + kShortRun, replay));
    const std::string text = ReadFile(replay);
    EXPECT_NE(text.find("\nstartup-box \"dat/my.dat: I/O error: line 5"), std::string::npos)
        << text.substr(0, 2000);
    EXPECT_NE(text.find("\nstartup-box \"cg/r2.jpg: "), std::string::npos) << text.substr(0, 2000);
    const std::vector<Damage>& damages = Damages();
    // Today's folder healthy, or with other damage than the recorded one's.
    for (const Damage* d : {static_cast<const Damage*>(nullptr), &damages[0], &damages[9]}) {
        SCOPED_TRACE(d != nullptr ? d->name : "a healthy folder");
        GameFolder folder;
        if (d != nullptr) {
            ASSERT_NO_FATAL_FAILURE(d->apply(folder));
        }
        const auto before = Snapshot(folder.path());
        const RunResult r = Play(folder, replay);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("matched to its end"), std::string::npos) << r.output;
        EXPECT_EQ(Changes(before, Snapshot(folder.path())), "");
    }
}

// A dump without its media keys: the sounds listed are those since the previous dump, which
// differ between a session and the theatre's watching of one run of it.
std::string GameStateOf(const std::string& dump) {
    const std::size_t media = dump.rfind(",\"music\":");
    return media == std::string::npos ? dump : dump.substr(0, media) + "}";
}

// The theatre watches a kept run in a front end of its own: the records files and title
// pictures of the moment are not its start, and it keeps no copy of a damaged file. The
// session damages them itself (its dump or screenshot written over them) after its own
// start-up read them whole.
TEST(Playback, TheTheatreWatchesAKeptRunInStepOverDamagedFilesAndWritesNothing) {
    struct Case {
        const char* name;
        const char* damage;
    };
    for (const Case& c :
         {Case{"my.dat", "dump dat/my.dat"}, Case{"cg/r2.jpg", "screenshot cg/r2.jpg"}}) {
        SCOPED_TRACE(c.name);
        GameFolder folder;
        RunResult r = RunScript(folder, kWatchedRun);
        ASSERT_EQ(r.status, 0) << r.output;
        r = RunScript(folder, std::string(c.damage) +
                                  "\npress R\npress Enter\npress 4\ntick 400\n"
                                  "dump watched.json\npress Escape\npress Escape\ntick 1\nclose\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("out of step"), std::string::npos) << r.output;
        const std::string original = ReadFile(folder / "original.json");
        ASSERT_FALSE(original.empty());
        EXPECT_TRUE(GameStateOf(ReadFile(folder / "watched.json")) == GameStateOf(original))
            << "the watched run ends as the original did";
        EXPECT_FALSE(fs::exists(folder / "dat/my.dat.bad")) << "no copy kept by the watch";
    }
}

}  // namespace
}  // namespace karnea::testing
