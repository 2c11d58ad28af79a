// faults_test.cpp -- the real program on damaged folders: missing media, bad title images and
// records files, saves that cannot be written, and no usable sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

// my.dat's fields by line; line 3 is the name.
// clang-format off
constexpr std::array<const char*, 24> kLineFields = {
    "kept_1", "kept_2", nullptr, "play_count", "exp", "best_combo", "best_stage", "power",
    "kept_3", "kept_4", "kept_5", "kept_6", "kept_7", "kept_8", "energy_max", "kept_9",
    "energy", "awake_cat0", "awake_cat1", "awake_cat2", "best_lv_bonus", "kept_10", "kept_11",
    "hi_score"};
// clang-format on

// Integer line n holds 1000 + n, line 3 a name; line `bad` (1-based) holds `token` instead.
std::string Records(int bad = 0, const std::string& token = "") {
    std::string t;
    for (int line = 1; line <= 24; ++line) {
        t += line == bad ? token : line == 3 ? "Tio" : std::to_string(1000 + line);
        t += "\r\n";
    }
    return t;
}

// Looks at the entries directly in `dir` and does not go down into subfolders. An extension must
// be given with its dot and in the same letter case, because path::extension() returns it as
// ".wav" and the comparison is exact.
void RemoveByExtension(const fs::path& dir, const std::vector<std::string>& extensions) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        for (const std::string& ext : extensions) {
            if (entry.path().extension() == ext) fs::remove(entry.path());
        }
    }
}

// Lost sounds, music and sprites must not change the course of a run: it still has to finish the
// stage, save the records and write the sheet, with neither a box nor terminal output.
TEST(Faults, WithoutWavesMusicAndSpritesARunPlaysAndClosesSilently) {
    GameFolder folder;
    folder.Write("dat/my.dat", Records());
    RemoveByExtension(folder / "dat", {".wav", ".mid"});
    RemoveByExtension(folder / "cg", {".bmp"});
    // A stage with Z held and the cat kept alive, a bomb and a pause, then the boss's fall.
    std::string script = "tick 1\npress Enter\npress Enter\nkey down Z\n";
    // Ten rounds of 100 ticks hold Z for 1000 ticks. Protection and hearts are renewed before each
    // round, so damage taken in one round cannot add up over the next and end the run early.
    for (int i = 0; i < 10; ++i) script += "set my.invuln 100000\nset my.hp 9\ntick 100\n";
    // X comes after the energy is set so that there is a bomb to spend. The two Space presses have
    // no tick between them: the pause goes on and off again, and the 75 ticks after the jump in km
    // really advance the run.
    script += "set my.energy 1\npress X\npress Space\npress Space\nset my.km 1010\ntick 75\n";
    // The dump has to come before the close, which ends the program. my.dat and the record sheet
    // are read afterwards, since it is the close that must have written them.
    script += "dump run.json\nclose\n";
    const RunResult r = RunScript(folder, script);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "nothing on the terminal";
    const auto d = ReadJson(folder / "run.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE((*d)["dialog"].is_null()) << (*d)["dialog"]["text"].text;
    EXPECT_EQ((*d)["my"]["stage"].number, 1) << "the first stage was played to its end";
    EXPECT_GT((*d)["my"]["shot_count"].number, 0);
    const std::string saved = ReadFile(folder / "dat/my.dat");
    std::vector<std::string> lines;
    // Cuts the saved file at each CRLF. Text after the last CRLF is not collected, so a last line
    // without its line end would leave 23 entries and fail the count below.
    for (std::size_t at = 0, end; (end = saved.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
        lines.push_back(saved.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 24u) << saved;
    EXPECT_EQ(lines[0], "1001");
    EXPECT_EQ(lines[3], "1005") << "the play count is one up";
    EXPECT_TRUE(fs::exists(folder / "記録.txt"));
}

// The title strip's pixels in a screenshot.
std::vector<std::uint32_t> TitleStrip(const Picture& shot) {
    std::vector<std::uint32_t> strip;
    for (int y = 0; y < shot.height; ++y) {
        // Columns from 328 to the right edge are taken row by row, 153 pixels a row in a picture
        // 481 wide. Two strips are equal only if the pixels agree place by place, so comparing the
        // vectors compares the pictures.
        for (int x = 328; x < shot.width; ++x) strip.push_back(shot.at(x, y));
    }
    return strip;
}

// Damages one title picture in four ways and expects the same outcome each time: one box that
// names it, and after the answer a title that goes on with the other three. A picture counts as
// shown when its strip differs from the strip of a tick on which nothing flashes.
TEST(Faults, ABadThirdTitleImageIsReportedOnceAndTheOthersStillShow) {
    struct Case {
        const char* what;
        int keep_bytes;  // -1: removed; -2: text instead of a picture; -3: cut in half
    };
    for (const Case c : {Case{"missing", -1}, Case{"empty", 0}, Case{"cut in half", -3},
                         Case{"not a picture", -2}}) {
        SCOPED_TRACE(c.what);
        GameFolder folder;
        const fs::path r3 = folder / "cg/r3.jpg";
        const std::string whole = ReadFile(r3);
        if (c.keep_bytes == -1) {
            fs::remove(r3);
        } else if (c.keep_bytes == -2) {
            folder.Write("cg/r3.jpg", "this is no picture\n");
        } else {
            // Half the bytes are kept for -3, which leaves a valid beginning and a lost end. For 0
            // the substring is empty, so the file exists with no content, unlike the removed file
            // of -1.
            folder.Write("cg/r3.jpg", whole.substr(0, c.keep_bytes == -3 ? whole.size() / 2 : 0));
        }
        // Title ticks: r3 flashes at 2, r4 at 3, r2 at 4, r1 at 7; nothing at 5.
        const RunResult r = RunScript(folder, R"(tick 1
dump boxed.json
answer ok
tick 1
screenshot r3.png
tick 1
screenshot r4.png
tick 1
screenshot r2.png
tick 1
screenshot blank.png
tick 2
screenshot r1.png
dump after.json
)");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, "");
        const auto boxed = ReadJson(folder / "boxed.json");
        const auto after = ReadJson(folder / "after.json");
        ASSERT_TRUE(boxed && after);
        const std::string text = (*boxed)["dialog"]["text"].text;
        EXPECT_NE(text.find("cg/r3.jpg"), std::string::npos) << text;
        // The box must give the path relative to the game folder. The folder's own path in the
        // text would mean that an absolute path had slipped in beside it.
        EXPECT_EQ(text.find(folder.path().string()), std::string::npos)
            << "the box names the picture once: " << text;
        // my.dat is intact in this folder, so a box that mentions it would be reporting a second
        // problem that does not exist.
        for (const char* other : {"r1.jpg", "r2.jpg", "r4.jpg", "my.dat"}) {
            EXPECT_EQ(text.find(other), std::string::npos) << text;
        }
        EXPECT_TRUE((*after)["dialog"].is_null()) << "one box only";
        EXPECT_EQ((*after)["title_tick"].number, 7);
        const auto blank = ReadPng(folder / "blank.png");
        ASSERT_TRUE(blank.has_value());
        // Gives an empty strip if the screenshot cannot be read. For r3 that already fails the
        // comparison with the blank strip.
        const auto shot = [&](const char* name) {
            const auto p = ReadPng(folder / name);
            return p ? TitleStrip(*p) : std::vector<std::uint32_t>{};
        };
        EXPECT_EQ(shot("r3.png"), TitleStrip(*blank)) << "r3's ticks show nothing";
        for (const char* name : {"r1.png", "r2.png", "r4.png"}) {
            const std::vector<std::uint32_t> strip = shot(name);
            // This check is needed beside the next one: an empty strip from an unreadable
            // screenshot also differs from the blank one and would pass as a picture that shows.
            EXPECT_FALSE(strip.empty()) << name;
            EXPECT_NE(strip, TitleStrip(*blank)) << name << " shows its picture";
        }
    }
}

// The counterpart of the test above on an undamaged folder, with the same title ticks 2 and 5. If
// r3 looked like the blank tick even when intact, finding the two equal above would prove nothing.
TEST(Faults, IntactTitleImagesAllShow) {
    GameFolder folder;
    const RunResult r =
        RunScript(folder, "tick 2\nscreenshot r3.png\ntick 3\nscreenshot blank.png\n");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto r3 = ReadPng(folder / "r3.png");
    const auto blank = ReadPng(folder / "blank.png");
    ASSERT_TRUE(r3 && blank);
    EXPECT_NE(TitleStrip(*r3), TitleStrip(*blank)) << "the blank comparison can tell them apart";
}

// Runs the title for a tick with a broken my.dat and answers the box.
struct BadLoad {
    // Stays empty when boxed.json could not be read, so the callers' checks on the text fail
    // instead of reading something that is not there.
    std::string box;
    // Has no value when the second dump is absent; callers assert it before they dereference it.
    std::optional<Json> after;
};
// Expects a my.dat that is already broken in `folder`. The first dump catches the box, and the
// second, one tick after the answer, shows what the load left behind. The seed 7 is written out
// because `env` comes after it in RunScript's parameters.
BadLoad LoadBroken(const GameFolder& folder, const std::string& env = "") {
    const RunResult r =
        RunScript(folder, "tick 1\ndump boxed.json\nanswer ok\ntick 1\ndump after.json\n", 7, env);
    // EXPECT and not ASSERT: the ASSERT macros return without a value and do not compile in a
    // function that returns BadLoad.
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "");
    BadLoad b;
    if (const auto boxed = ReadJson(folder / "boxed.json")) b.box = (*boxed)["dialog"]["text"].text;
    b.after = ReadJson(folder / "after.json");
    return b;
}

TEST(Faults, AMissingOrUnopenableRecordsFileIsReportedAndTheTitleRuns) {
    for (const char* how : {"missing", "a folder"}) {
        SCOPED_TRACE(how);
        GameFolder folder;
        fs::remove(folder / "dat/my.dat");
        // A folder of that name does exist, so a check for existence alone would let it through;
        // the failure has to be noticed when the file is opened or read.
        if (std::string(how) == "a folder") fs::create_directory(folder / "dat/my.dat");
        const BadLoad b = LoadBroken(folder);
        // rfind with position 0 can match only at the very start, so this tests that the box
        // begins with the path and the kind of error.
        EXPECT_EQ(b.box.rfind("dat/my.dat: I/O error", 0), 0u) << b.box;
        ASSERT_TRUE(b.after.has_value());
        EXPECT_TRUE((*b.after)["dialog"].is_null());
        // One tick before the answer and one after it: the title counted both.
        EXPECT_EQ((*b.after)["title_tick"].number, 2);
        EXPECT_EQ((*b.after)["my"]["hi_score"].number, 0);
    }
}

TEST(Faults, AnUnreadableRecordsFileIsReported) {
    // Root may read a file whatever its mode says, so the test needs a second, ordinary user to
    // run the game as. Without one the load would succeed, and the test is skipped.
    if (geteuid() == 0 && !CanPlayAsAnotherUser()) {
        GTEST_SKIP() << "running as root without setpriv: a mode of 000 does not stop reads";
    }
    GameFolder folder;
    const std::string as = geteuid() == 0 ? AsAnotherUser(folder) : "";
    // With no permission bits set even the file's owner is refused, so this works for an ordinary
    // user without any change of user.
    fs::permissions(folder / "dat/my.dat", fs::perms::none);
    const BadLoad b = LoadBroken(folder, as);
    EXPECT_NE(b.box.find("Permission denied"), std::string::npos) << b.box;
}

TEST(Faults, ADamagedRecordsLineStopsTheLoadThereAndKeepsWhatWasRead) {
    struct Case {
        int line;
        std::string token;
    };
    std::vector<Case> cases;
    for (int line = 1; line <= 24; ++line) {
        if (line != 3) cases.push_back({line, "x!"});
    }
    // One above the largest 32-bit integer, one below the smallest, 2 to the power of 32, which
    // would wrap to 0 if it were cut to 32 bits, and a number that does not fit into 64 bits
    // either.
    for (const char* big : {"2147483648", "-2147483649", "4294967296", "99999999999999999999"}) {
        cases.push_back({24, big});
        cases.push_back({5, big});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " holds " + c.token);
        GameFolder folder;
        const std::string text = Records(c.line, c.token);
        folder.Write("dat/my.dat", text);
        const BadLoad b = LoadBroken(folder);
        EXPECT_NE(b.box.find("dat/my.dat: I/O error: line " + std::to_string(c.line)),
                  std::string::npos)
            << b.box;
        ASSERT_TRUE(b.after.has_value());
        const Json& my = (*b.after)["my"];
        for (int line = 1; line <= 24; ++line) {
            const char* field = kLineFields[static_cast<std::size_t>(line - 1)];
            if (field == nullptr) {
                EXPECT_EQ(my["name"].text, c.line < 3 ? "" : "Tio");
                continue;
            }
            EXPECT_EQ(my[field].number, line < c.line ? 1000 + line : 0) << field;
        }
        EXPECT_EQ((*b.after)["title_tick"].number, 2) << "start-up finished";
        EXPECT_EQ(ReadFile(folder / "dat/my.dat.bad"), text) << "the damaged file is kept";
    }
}

// A save onto a full disk, end to end (every write below dat/ fails with ENOSPC): the old
// my.dat stays whole, no temporary file is left, no record sheet is written, and the headless
// run says why on stderr and ends with status 1.
TEST(Faults, ASaveThatCannotWriteKeepsTheOldFileWhole) {
    GameFolder folder;
    const std::string old = Records();
    folder.Write("dat/my.dat", old);
    // Counts the entries in dat/ before the run; the empty braces stand for the end iterator. The
    // count after the run is compared with this one.
    const auto before = std::distance(fs::directory_iterator(folder / "dat"), {});
    const RunResult r = RunScript(folder, "tick 1\npress Enter\npress Enter\ntick 20\nclose\n", 7,
                                  FaultEnv("enospc", folder / "dat"));
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find("dat/my.dat: I/O error: No space left on device"), std::string::npos)
        << r.output;
    EXPECT_EQ(ReadFile(folder / "dat/my.dat"), old);
    // The lock file is the one new name in dat/.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "dat"), {}), before + 1)
        << "a temporary file was left";
    EXPECT_FALSE(fs::exists(folder / "記録.txt")) << "no sheet after a failed save";
}

TEST(Faults, AReadOnlyFolderKeepsTheOldFileWhole) {
    if (geteuid() == 0 && !CanPlayAsAnotherUser()) {
        GTEST_SKIP() << "running as root without setpriv: a read-only mode does not stop writes";
    }
    GameFolder folder;
    const std::string old = Records();
    folder.Write("dat/my.dat", old);
    const std::string as = geteuid() == 0 ? AsAnotherUser(folder) : "";
    // Read and execute without write: files in dat/ can still be found and opened, but no name can
    // be created, renamed or removed there, which stops the lock file as well as a new my.dat.
    fs::permissions(folder / "dat", fs::perms::owner_read | fs::perms::owner_exec);
    const RunResult r =
        RunScript(folder, "tick 1\npress Enter\npress Enter\ntick 20\nclose\n", 7, as);
    // Write permission is given back right after the run, since without it the files in dat/ could
    // not be deleted afterwards.
    fs::permissions(folder / "dat", fs::perms::owner_all);
    EXPECT_EQ(r.status, 1) << "a close that could not save says so: " << r.output;
    EXPECT_NE(r.output.find("dat/my.dat: I/O error: Permission denied"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("records.lock: Permission denied"), std::string::npos) << r.output;
    EXPECT_EQ(ReadFile(folder / "dat/my.dat"), old);
}

// A copy of the program with its fonts but a soundfont as given: absent, or these bytes.
struct ProgramCopy {
    GameFolder folder;
    fs::path exe;
    // No value leaves the soundfont folder out altogether, while an empty string makes a soundfont
    // file of zero bytes. The two are separate cases for the program.
    explicit ProgramCopy(const std::optional<std::string>& soundfont) {
        const fs::path runtime = KARNEA_RUNTIME_DIR;
        exe = folder / "karnea6";
        CopyProgram(exe);
        fs::copy(runtime / "fonts", folder / "fonts", fs::copy_options::recursive);
        if (soundfont) {
            fs::create_directory(folder / "soundfont");
            folder.Write("soundfont/TimGM6mb.sf2", *soundfont);
        }
    }
    // Starts the copy from inside its own folder. `env` stands in front of the command, so its
    // assignments hold for this one process. stderr is joined to stdout, and an empty output
    // therefore means that both were silent.
    RunResult Run(const std::string& script, const std::string& env = "") const {
        const fs::path file = folder.Write("sound.txt", script);
        std::string cmd = "cd " + ShellQuote(folder.path().string()) + " && " + env + " " +
                          ShellQuote(exe.string()) + " --headless --seed 3 --script " +
                          ShellQuote(file.string()) + " 2>&1";
        return RunShell(cmd);
    }
};

// The game indexes its pools and its effect ring with the spawn cursors: a script that set
// one below 0 made the next spawn read before the pool (found by fuzzing the interpreter).
// Such a value is refused at its line; values in range are taken.
TEST(Faults, AScriptCannotSetASpawnCursorOutOfItsRange) {
    struct Case {
        const char* set;
        bool taken;
    };
    // The upper limits differ between cursors: enemy_slot takes 49 and fx_index 499, while
    // shot_slot refuses 100 and subshot_slot 51. The accepted cases include 0, so the lower end
    // counts as in range.
    for (const Case c : {Case{"set enemy_slot -7", false}, Case{"set bullet_slot -9", false},
                         Case{"set shot_slot 100", false}, Case{"set subshot_slot 51", false},
                         Case{"set fx_index -3", false}, Case{"set frame_no 1000", false},
                         Case{"set enemy_slot 49", true}, Case{"set bullet_slot 0", true},
                         Case{"set fx_index 499", true}}) {
        SCOPED_TRACE(c.set);
        GameFolder folder;
        // The set command is the fourth line of the script, after the tick and two Enters, hence
        // ":4: " below. For accepted values the held Z and 20 ticks let the run go on with the
        // cursor where it was put.
        const RunResult r = RunScript(folder, std::string("tick 1\npress Enter\npress Enter\n") +
                                                  c.set + "\nkey down Z\ntick 20\ndump d.json\n");
        if (c.taken) {
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_TRUE(fs::exists(folder / "d.json"));
        } else {
            EXPECT_EQ(r.status, 2) << r.output;
            EXPECT_NE(r.output.find(":4: "), std::string::npos) << r.output;
            EXPECT_NE(r.output.find("must be 0.."), std::string::npos) << r.output;
        }
    }
}

// Title music, a run with its music, sounds of shots and a pause, the stage's end and a close.
const char* kNoisyScript = R"(tick 3
press Enter
tick 2
press Enter
key down Z
set my.invuln 100000
tick 60
press Space
press Space
set my.km 1010
tick 80
dump sound.json
close
)";

// Plays the noisy script and requires a normal close, empty output, no box and at least one shot.
// An ASSERT here leaves only this function, so a caller's loop goes on with its next case.
void CheckQuietRun(const ProgramCopy& program, const std::string& env) {
    const RunResult r = program.Run(kNoisyScript, env);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "") << "nothing on the terminal";
    const auto d = ReadJson(program.folder / "sound.json");
    ASSERT_TRUE(d.has_value());
    EXPECT_TRUE((*d)["dialog"].is_null());
    EXPECT_GT((*d)["my"]["shot_count"].number, 0) << "the run played";
    EXPECT_TRUE(fs::exists(program.folder / "記録.txt")) << "and closed normally";
}

TEST(Faults, WithoutAUsableSoundDeviceOrSoundfontThePlayIsSilentAndQuiet) {
    const std::string real_soundfont =
        ReadFile(fs::path(KARNEA_RUNTIME_DIR) / "soundfont/TimGM6mb.sf2");
    struct Case {
        const char* what;
        std::optional<std::string> soundfont;
        const char* env;
    };
    // Each case breaks one thing. Without a device the soundfont is the real one; in the other
    // cases SDL's dummy driver supplies a device that opens but plays nothing, so the soundfont
    // alone is at fault.
    for (const Case& c :
         {Case{"no audio device", real_soundfont, "SDL_AUDIODRIVER=nosuchdriver"},
          Case{"no soundfont", std::nullopt, "SDL_AUDIODRIVER=dummy"},
          Case{"an empty soundfont", std::string(), "SDL_AUDIODRIVER=dummy"},
          Case{"not a soundfont", std::string("MThd, not a soundfont"), "SDL_AUDIODRIVER=dummy"}}) {
        SCOPED_TRACE(c.what);
        ProgramCopy program(c.soundfont);
        CheckQuietRun(program, c.env);
    }
}

// A file that starts like a soundfont but is damaged further in must be just as quiet.
TEST(Faults, ADamagedSoundfontIsSilentAndQuiet) {
    const std::string real_soundfont =
        ReadFile(fs::path(KARNEA_RUNTIME_DIR) / "soundfont/TimGM6mb.sf2");
    // The length 16 is passed because the literal contains zero bytes, at which a plain C string
    // would end. The 0x7F bytes that follow LIST are read as its length, 0x7F7F7F7F, far more than
    // the file holds.
    const std::string riff_junk =
        std::string("RIFF\x10\0\0\0sfbkLIST", 16) + std::string(64, '\x7f');
    struct Case {
        const char* what;
        std::string soundfont;
    };
    // The first third keeps a correct header, but the size written there now points past the end
    // of the file. The damage shows only when a reader goes further in.
    for (const Case& c : {Case{"cut short", real_soundfont.substr(0, real_soundfont.size() / 3)},
                          Case{"junk after the header", riff_junk}}) {
        SCOPED_TRACE(c.what);
        ProgramCopy program(c.soundfont);
        CheckQuietRun(program, "SDL_AUDIODRIVER=dummy");
    }
}

}  // namespace
}  // namespace karnea::testing
