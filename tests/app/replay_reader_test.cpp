// replay_reader_test.cpp -- the replay reader's bounds: the ticks between lines, the run's start,
// the header; and that what the recorder writes always reads back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/replay.hpp"
#include "platform/clock.hpp"
#include "tests/app/scratch.hpp"
#include "tests/support/fakes.hpp"
#include "tests/support/null_window.hpp"
#include "ui/front_end.hpp"

namespace karnea {
namespace {

const std::string kHead = "karnea6-replay 1\nseed 7\nclock virtual\nmy hp 3\n";  // lines 1-4

struct Case {
    std::string body;  // after kHead, from line 5
    std::string says;  // empty: the replay reads
};

void Expect(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Replay r;
        std::string error;
        const bool ok = ParseReplay(kHead + c.body, r, error);
        if (c.says.empty()) {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        }
    }
}

// The recorder checks the state at tick 0 and every 16 ticks after: a line further from the
// last check would have playback step through ticks nothing checks (10^8 of them: hours).
TEST(ReplayReader, ALineMoreThanACheckIntervalAfterTheLastCheckIsRefusedNamingIt) {
    Expect({
        {"0 check 1\n100000000 end 0\n",
         "line 6: tick 100000000 is 100000000 ticks after the last check (tick 0)"},
        {"0 check 1\n16 check 2\n33 end 0\n", "line 7: tick 33 is 17 ticks after the last check"},
        {"17 check 1\n20 end 0\n", "line 5: tick 17 is 17 ticks after the start (tick 0)"},
        {"0 check 1\n5 clock 46000.5\n900 clock 46000.6\n901 end 0\n", "line 7: tick 900"},
        // Other lines in between do not stand for a check.
        {"0 check 1\n10 clock 46000.5\n20 clock 46000.6\n25 end 0\n", "line 7: tick 20 is 20"},
        {"0 check 1\n10 key down 90\n16 key up 90\n17 key down 90\n20 end 0\n", "line 8: tick 17"},
        {"0 check 1\n10 key down 90\n# a comment\n\n16 check 2\n26 key up 90\n32 end 0\n", ""},
        {"16 check 1\n32 check 2\n32 close\n47 clock 46000.5\n48 end 0\n", ""},
    });
}

// The theatre fast-forwards to the run's start: it must lie within the replay.
TEST(ReplayReader, ARunStartPastTheEndLineIsRefusedNamingIt) {
    Expect({
        {"run-start 100000000\n0 check 1\n9 end 0\n",
         "line 5: run-start 100000000 is past the replay's end (tick 9)"},
        {"run-start 10\n0 check 1\n9 end 0\n", "line 5: run-start 10"},
        {"run-start 9\n0 check 1\n9 end 0\n", ""},
    });
}

// Everything but the events is in the header, once: a file cannot grow the parse's memory
// with field lines that are never played.
TEST(ReplayReader, HeaderLinesAfterTheEventsOrTwiceOrOfNoFieldAreRefused) {
    Expect({
        {"0 check 1\nmy lv 2\n5 end 0\n", "line 6: a header line after the events began"},
        {"0 check 1\nseed 8\n5 end 0\n", "line 6: a header line after the events began"},
        {"0 check 1\nscore 8\n5 end 0\n", "line 6: a header line after the events began"},
        {"my hp 4\n0 check 1\n5 end 0\n", "line 5: my hp a second time"},
        {"my nothing 4\n0 check 1\n5 end 0\n", "line 5: no field my.nothing"},
        {"my lv 4\nmy name \"x\"\n0 check 1\n5 end 0\n", ""},
    });
}

// A header read from a replay that lacks some of its lines (cat and stage have no "none"
// value of their own) is written back as one that reads to the same.
TEST(ReplayReader, AHeaderWithLinesMissingIsWrittenBackAsOneThatReadsTheSame) {
    for (const std::string lines : {"score 5\n", "cat 2\n", "stage 3\nrun-start 4\n", ""}) {
        SCOPED_TRACE(lines);
        ReplayInfo read;
        std::string error;
        ASSERT_TRUE(ReadReplayInfo("karnea6-replay 1\n" + lines, read, error)) << error;
        ReplayInfo back;
        ASSERT_TRUE(ReadReplayInfo("karnea6-replay 1\n" + FormatReplayInfo(read), back, error))
            << error;
        EXPECT_EQ(back.cat, read.cat);
        EXPECT_EQ(back.stage, read.stage);
        EXPECT_EQ(back.score, read.score);
        EXPECT_EQ(back.run_start, read.run_start);
    }
}

TEST(ReplayReader, TheReferenceReplayReadsWithEveryLineAndReading) {
    std::ifstream in(std::string(KARNEA_SOURCE_DIR) + "/tests/e2e/data/stage1.rpy",
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Replay r;
    std::string error;
    ASSERT_TRUE(ParseReplay(text.str(), r, error)) << error;
    EXPECT_EQ(r.seed, 7u);
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back().kind, ReplayLine::Kind::kEnd);
    EXPECT_EQ(r.lines.back().tick, 1945);
}

// A replay as the recorder writes it, ended at any tick (a kept run's end, the close, a run
// still going), and on through a close with ticks after it, reads back.
TEST(ReplayReader, WhatTheRecorderWritesReadsBackWhereverItEnds) {
    testing::RecordingMedia media;
    VirtualClock clock;
    testing::NullWindow port;
    FrontEnd fe("/nonexistent", media, clock, nullptr, port);
    fe.FormCreate(3);
    ReplayRecorder rec(fe, false);
    rec.Start(3);
    fe.SetObserver(&rec);
    ReplayInfo info;
    std::string error;
    for (int tick = 0; tick < 40; ++tick) {
        info.cat = 0;
        info.stage = 1;
        info.run_start = tick / 2;
        Replay r;
        ASSERT_TRUE(ParseReplay(rec.EndedNow(info), r, error)) << "tick " << tick << ": " << error;
        if (tick == 3) fe.KeyDown(kKeyEnter);
        if (tick == 4) fe.KeyUp(kKeyEnter);
        fe.Tick();
    }
    fe.KeepRecordsUnsaved();
    fe.FormClose();
    for (int tick = 0; tick < 21; ++tick) fe.Tick();
    fe.SetObserver(nullptr);
    rec.Finish();
    Replay r;
    ASSERT_TRUE(ParseReplay(rec.text(), r, error)) << error;
    EXPECT_EQ(r.lines.back().tick, 61);
    EXPECT_NE(rec.text().find("\n40 close\n"), std::string::npos) << rec.text();
}

// A session's worth of lines, some ended by CR LF, the last by nothing: many lines cross the
// pieces the file is read in.
std::string LongReplay() {
    std::string t = "# a comment\r\nkarnea6-replay 1\nscore 120\nrun-start 3\nseed 99\n";
    t += "clock recorded\nmy name \"a \\\"b\\\"\"\nmy lv 4\n";
    char line[80];
    for (int tick = 0; tick < 20000; ++tick) {
        if (tick % 16 == 0) {
            std::snprintf(line, sizeof line, "%d check %016llx\n", tick,
                          static_cast<unsigned long long>(tick) * 0x9e3779b97f4a7c15ULL);
            t += line;
        }
        std::snprintf(line, sizeof line, "%d clock %.17g%s", tick, 46000.0 + tick / 1e6,
                      tick % 7 == 0 ? "\r\n" : "\n");
        t += line;
        if (tick % 50 == 0)
            t += std::to_string(tick) + " mouse move " + std::to_string(tick % 640) + " 17\n";
    }
    return t + "20000 end 00000000000000ff";
}

void ExpectSame(const Replay& a, const Replay& b) {
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.recorded_clock, b.recorded_clock);
    EXPECT_EQ(a.info.score, b.info.score);
    EXPECT_EQ(a.info.run_start, b.info.run_start);
    EXPECT_EQ(a.my, b.my);
    EXPECT_TRUE(a.lines == b.lines);
    EXPECT_TRUE(a.clock == b.clock);
}

// The file is read a piece at a time, never whole: what it gives is what the text gives.
TEST(ReplayReader, AFileReadInPiecesGivesWhatItsTextGives) {
    testing::Scratch dir;
    const std::string text = LongReplay();
    ASSERT_GT(text.size(), 256u << 10);
    Replay from_text;
    Replay from_file;
    std::string error;
    ASSERT_TRUE(ParseReplay(text, from_text, error)) << error;
    ASSERT_EQ(LoadReplay(SystemFileOps(), dir.Write("long.rpy", text).string(), from_file, error),
              ReplayFile::kRead)
        << error;
    ExpectSame(from_file, from_text);
    EXPECT_EQ(from_file.lines.size(), 20000u / 16 + 20000 / 50 + 1);
    EXPECT_EQ(from_file.clock.size(), 20000u);
    EXPECT_EQ(from_file.my[0].second, "\"a \\\"b\\\"\"");
    EXPECT_EQ(from_file.lines.back().check(), 0xffu);
    EXPECT_EQ(from_file.lines.front().check(), 0u);
    EXPECT_EQ(from_file.lines[2].check(), 16 * 0x9e3779b97f4a7c15ULL);  // after a mouse move

    // A bad line far into the file is named as the text's parse names it.
    std::string bad = text;
    bad.replace(bad.find("\n19000 clock"), 8, "\n19000 clocks");
    std::string text_error;
    EXPECT_FALSE(ParseReplay(bad, from_text, text_error));
    EXPECT_EQ(LoadReplay(SystemFileOps(), dir.Write("bad.rpy", bad).string(), from_file, error),
              ReplayFile::kBad);
    EXPECT_EQ(error, text_error);
    EXPECT_NE(error.find("unknown event clocks"), std::string::npos) << error;
}

TEST(ReplayReader, AFileThatCannotBeReadIsToldApartFromABadReplay) {
    testing::Scratch dir;
    std::filesystem::create_directory(dir / "folder");
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    // Over the cap, sparse: refused by its size before a byte is read.
    { std::ofstream(dir / "huge.rpy"); }
    ASSERT_EQ(truncate((dir / "huge.rpy").c_str(), static_cast<off_t>(kMaxReplayBytes) + 1), 0);
    struct FileCase {
        std::string file;
        ReplayFile result;
        std::string says;
    };
    const FileCase cases[] = {
        {"folder", ReplayFile::kUnreadable, "is a folder"},
        {"fifo", ReplayFile::kUnreadable, "not a regular file"},
        {"none.rpy", ReplayFile::kUnreadable, "No such file"},
        {"huge.rpy", ReplayFile::kUnreadable, "too large for a replay"},
        {"empty.rpy", ReplayFile::kBad, "no replay header"},
    };
    dir.Write("empty.rpy", "");
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.file);
        Replay r;
        std::string error;
        EXPECT_EQ(LoadReplay(SystemFileOps(), (dir / c.file).string(), r, error), c.result);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace karnea
