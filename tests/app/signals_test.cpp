// signals_test.cpp -- the quit signal's watchdog: it ends a close that makes no progress, never
// in the middle of a save, and says truthfully what was saved.
#include "app/signals.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/save_watch.hpp"

namespace karnea {
namespace {

using std::chrono::milliseconds;
using std::this_thread::sleep_for;

class QuitWatchdog : public ::testing::Test {
protected:
    // The watchdog is a thread: each case runs in a freshly started child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

void Save(const char* path, int ms) {
    SaveUnderWay save(path);
    sleep_for(milliseconds(ms));
    save.Succeeded();
}

TEST_F(QuitWatchdog, AStuckCloseEndsAfterTheDeadlineSayingNothingWasSaved) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(200);
            raise(SIGTERM);
            sleep_for(milliseconds(3000));
            _exit(7);
        },
        ::testing::ExitedWithCode(1),
        "no progress for 200 ms after SIGTERM, ending now; nothing was saved since the signal");
}

// The first save takes three times the deadline and is not cut; the loop then stops between
// two saves, and the line names what was saved.
TEST_F(QuitWatchdog, ASaveUnderWayIsNeverCut) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(200);
            raise(SIGTERM);
            Save("dat/my.dat", 600);
            sleep_for(milliseconds(3000));
            _exit(7);
        },
        ::testing::ExitedWithCode(1),
        "saved since the signal: dat/my.dat; whatever else the close had to save was not");
}

// Saves that keep coming, each shorter than the deadline, are progress: the close ends itself.
TEST_F(QuitWatchdog, SavesThatKeepComingAreProgress) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(200);
            raise(SIGTERM);
            for (const char* file : {"dat/my.dat", "sheet.txt", "replay.rpy", "table.txt"}) {
                Save(file, 150);
                sleep_for(milliseconds(150));
            }
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

// The same signal twice ends the process at once, but only once the save under way is done.
TEST_F(QuitWatchdog, ASecondSignalEndsBetweenSaves) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(5000);
            raise(SIGINT);
            {
                SaveUnderWay save("dat/my.dat");
                raise(SIGINT);
                sleep_for(milliseconds(300));
                save.Succeeded();
            }
            sleep_for(milliseconds(3000));
            _exit(7);
        },
        ::testing::ExitedWithCode(1),
        "second SIGINT, ending now; saved since the signal: dat/my.dat");
}

// SIGHUP right after SIGTERM (a session's end sends both) asks nothing new.
TEST_F(QuitWatchdog, AnotherKindOfSignalAfterTheFirstDoesNotEndTheClose) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(2000);
            raise(SIGTERM);
            raise(SIGHUP);
            sleep_for(milliseconds(300));
            _exit(QuitSignalled() && std::string(QuitSignalName()) == "SIGTERM" ? 5 : 6);
        },
        ::testing::ExitedWithCode(5), "");
}

// Once everything is saved, a program that still does not end goes with the close's status.
TEST_F(QuitWatchdog, AfterTheSavesItEndsWithTheClosesStatus) {
    EXPECT_EXIT(
        {
            InstallQuitSignals(200);
            raise(SIGTERM);
            Save("dat/my.dat", 10);
            CloseSaved(0);
            sleep_for(milliseconds(3000));
            _exit(7);
        },
        ::testing::ExitedWithCode(0), "everything was saved");
}

}  // namespace
}  // namespace karnea
