// fuzz_names.cpp -- libFuzzer target: name.dat's reader on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "keep/records.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karnea;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::array<std::string, kNameTable> names;
    names[kNameLines] = "untouched";
    ParseNames(bytes, names);
    // One entry per line: no entry holds a line break, and the entry past the file's
    // 255 lines is left alone.
    for (int i = 0; i < kNameLines; ++i) {
        if (names[static_cast<std::size_t>(i)].find_first_of("\r\n") != std::string::npos) {
            std::abort();
        }
    }
    if (names[kNameLines] != "untouched") std::abort();
    return 0;
}
