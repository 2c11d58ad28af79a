// fuzz_bmp.cpp -- libFuzzer target: the sprite loader on any bytes, written to a scratch file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sdl/sdl_bmp.hpp"

namespace {

// One scratch file per fuzzing process, removed at exit.
const std::string& ScratchPath() {
    static const std::string path = [] {
        char name[] = "/tmp/karnea-fuzz-bmp-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { std::remove(ScratchPath().c_str()); });
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karnea;
    std::FILE* f = std::fopen(ScratchPath().c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    Bitmap out;
    out.Resize(2, 3, 0x123456);
    if (LoadBmp(ScratchPath(), out)) {
        if (out.empty() || out.pixels.size() != static_cast<std::size_t>(out.width) * out.height) {
            std::abort();
        }
        for (const Color c : out.pixels) {
            if (c > 0xFFFFFFu) std::abort();
        }
    } else if (out.width != 2 || out.height != 3 || out.pixels[5] != 0x123456) {
        std::abort();  // a failed load leaves the slot's picture alone
    }
    return 0;
}
