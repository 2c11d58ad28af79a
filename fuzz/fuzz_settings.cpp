// fuzz_settings.cpp -- libFuzzer target: settings.txt's reader and writer on any text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keep/settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karnea;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Settings s = ParseSettings(text);
    // What is read lies within the ranges, and written reads back the same, written alike:
    // the tidy-up at start-up rewrites a file once at most.
    if (s.music < 0 || s.music > 100 || s.effects < 0 || s.effects > 100 || s.scale < 0 ||
        s.scale > kMaxSavedScale) {
        std::abort();
    }
    const std::string written = SettingsText(s);
    const Settings back = ParseSettings(written);
    if (!(back == s) || SettingsText(back) != written) std::abort();
    return 0;
}
