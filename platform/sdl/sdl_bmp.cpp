// sdl_bmp.cpp -- BMP files through SDL's loader, converted to 0x00RRGGBB bitmaps.
#include "platform/sdl/sdl_bmp.hpp"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/files.hpp"

namespace karnea {
namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

// Sprites and pictures are small; a damaged header must not make SDL reserve gigabytes.
constexpr long long kMaxSide = 16384;
constexpr long long kMaxPixels = 64LL * 1024 * 1024;
// The sprites are some 10 KB; a file past this is refused unread.
constexpr std::size_t kMaxBmpBytes = std::size_t{8} << 20;

std::int32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
    if (bytes == 2) return static_cast<std::int16_t>(v);
    return static_cast<std::int32_t>(v);
}

// Checks the picture size in the BMP header; rewinds the stream.
bool SaneSize(SDL_RWops* rw) {
    unsigned char head[26];
    const bool read = SDL_RWread(rw, head, sizeof head, 1) == 1;
    if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || !read) return false;
    if (head[0] != 'B' || head[1] != 'M') return false;
    const bool core = Le(head + 14, 4) == 12;  // the old 12-byte header has 16-bit sizes
    const long long w = core ? Le(head + 18, 2) : Le(head + 18, 4);
    const long long h = core ? Le(head + 20, 2) : Le(head + 22, 4);
    const long long rows = h < 0 ? -h : h;
    return w > 0 && rows > 0 && w <= kMaxSide && rows <= kMaxSide && w * rows <= kMaxPixels;
}

}  // namespace

bool LoadBmp(const std::string& path, Bitmap& out) {
    std::string bytes, error;
    if (!ReadWholeFile(path, kMaxBmpBytes, bytes, error)) return false;
    return DecodeBmp(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
}

bool DecodeBmp(const unsigned char* data, std::size_t size, Bitmap& out) {
    // SDL_LoadBMP needs no SDL_Init; any format it reads (24-bit, 8-bit palettised, ...)
    // is converted to 32-bit XRGB, whose pixels are 0x00RRGGBB words once the X byte is masked.
    if (data == nullptr || size == 0 || size > kMaxBmpBytes) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr) return false;
    if (!SaneSize(rw)) {
        SDL_RWclose(rw);
        return false;
    }
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (loaded == nullptr) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return false;
    const auto guard = std::unique_ptr<SDL_Surface, SurfaceDeleter>(converted);
    if (converted->w <= 0 || converted->h <= 0) return false;

    Bitmap image;
    image.Resize(converted->w, converted->h);
    if (SDL_MUSTLOCK(converted) && SDL_LockSurface(converted) != 0) return false;
    const auto* base = static_cast<const unsigned char*>(converted->pixels);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* row = base + static_cast<std::ptrdiff_t>(y) * converted->pitch;
        Color* dst = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        std::memcpy(dst, row, static_cast<std::size_t>(image.width) * sizeof(Color));
        for (int x = 0; x < image.width; ++x) dst[x] &= 0x00FFFFFFu;
    }
    if (SDL_MUSTLOCK(converted)) SDL_UnlockSurface(converted);
    out = std::move(image);
    return true;
}

}  // namespace karnea
