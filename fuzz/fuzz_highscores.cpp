// fuzz_highscores.cpp -- libFuzzer target: highscores.txt's reader and writer on any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keep/highscores.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karnea;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const BestRunsText read = ParseBestRuns(text);
    if ((read.damaged == 0) != (read.first_bad == 0)) std::abort();
    // The rows read, written, read back: the same rows, none damaged, and written alike.
    const std::string written = FormatBestRuns(read.rows);
    const BestRunsText back = ParseBestRuns(written);
    if (back.damaged != 0 || back.rows != read.rows) std::abort();
    if (FormatBestRuns(back.rows) != written) std::abort();
    return 0;
}
