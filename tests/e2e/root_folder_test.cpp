// root_folder_test.cpp -- a --root folder without the game's pictures stops the start as the
// installed game does: one sentence naming the folder looked in, exit 1, nothing made there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/e2e/runner.hpp"

namespace karnea::testing {
namespace {

namespace fs = std::filesystem;

TEST(RootFolder, WithoutItsPicturesTheStartStopsInOneSentenceAndMakesNothing) {
    struct Case {
        const char* what;
        bool with_dat;
    };
    for (const Case c : {Case{"an empty folder", false}, Case{"dat/ but no cg/", true}}) {
        SCOPED_TRACE(c.what);
        GameFolder outside;
        const fs::path root = outside / "root";
        fs::create_directories(root);
        if (c.with_dat) fs::copy(fs::path(KARNEA_RUNTIME_DIR) / "dat", root / "dat");
        std::vector<fs::path> before;
        for (const auto& e : fs::recursive_directory_iterator(root)) before.push_back(e.path());
        const fs::path script = outside.Write("run.txt", "tick 5\nclose\n");
        // Given as a relative path: the sentence names the folder in full.
        const RunResult r = RunGame({"--headless", "--root", "root", "--script", script.string()},
                                    "cd " + ShellQuote(outside.path().string()) + " &&");
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        EXPECT_TRUE(r.output.starts_with("karnea6: cannot start: ")) << r.output;
        EXPECT_NE(r.output.find("the game's pictures (cg/) are missing: looked in " +
                                (root / "cg").string()),
                  std::string::npos)
            << r.output;
        std::vector<fs::path> after;
        for (const auto& e : fs::recursive_directory_iterator(root)) after.push_back(e.path());
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "nothing made in the folder";
    }
}

}  // namespace
}  // namespace karnea::testing
