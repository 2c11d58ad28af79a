// fuzz_jpeg.cpp -- libFuzzer target: the title images' JPEG decoder on any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image_io.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace karnea;
    Bitmap out;
    out.Resize(2, 3, 0x123456);
    std::string error;
    if (DecodeJpeg(data, size, out, error)) {
        // A decoded picture is whole: its pixels fill its size, 24 bits each.
        if (out.empty() || out.pixels.size() != static_cast<std::size_t>(out.width) * out.height) {
            std::abort();
        }
        for (const Color c : out.pixels) {
            if (c > 0xFFFFFFu) std::abort();
        }
    } else if (error.empty() || out.width != 2 || out.height != 3 || out.pixels[5] != 0x123456) {
        // A failure says why and leaves the caller's picture as it was.
        std::abort();
    }
    return 0;
}
