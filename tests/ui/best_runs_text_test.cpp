// best_runs_text_test.cpp -- what highscores.txt's reader takes, it writes back as it read it.
#include <gtest/gtest.h>

#include "keep/highscores.hpp"

namespace karnea {
namespace {

// A line ending "\r\r\n" read as a row whose replay name ended in CR: written back, the CR
// went with the line's own, and the row read back differently. A date or a file name holds no
// control character: such a line is damage.
TEST(BestRunsText, ALineWithAControlCharacterInItsTextIsDamageNotARowThatChangesOnWriting) {
    const std::string cases[] = {
        "0\t8\t1\t0\t2024-05-01 12:34:56\tx.rpy\r\r\n",
        "0\t8\t1\t0\t2024-05-01\r12:34:56\tx.rpy\n",
        "0\t8\t1\t0\t2024-05-01 12:34:56\tx\x01.rpy\n",
        "0\t8\t1\t0\t2024-05-01 12:34:56\tx" + std::string(1, '\0') + ".rpy\n",
    };
    for (const std::string& line : cases) {
        SCOPED_TRACE(line);
        const BestRunsText read = ParseBestRuns(line);
        EXPECT_EQ(read.damaged, 1);
        const BestRunsText back = ParseBestRuns(FormatBestRuns(read.rows));
        EXPECT_EQ(back.rows, read.rows);
    }
    // Its own line ending, LF or CR LF, is no part of the row.
    const BestRunsText ok = ParseBestRuns("0\t8\t1\t0\t2024-05-01 12:34:56\tx.rpy\r\n");
    ASSERT_EQ(ok.rows.size(), 1u);
    EXPECT_EQ(ok.rows[0].replay, "x.rpy");
}

}  // namespace
}  // namespace karnea
