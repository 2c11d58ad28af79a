// font.cpp -- FreeType glyph rendering, synthesised bold and italic, glyph and metric caches.
#include "platform/font.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace karnea {
namespace {

// Larger sizes draw nothing: no caller needs them and their bitmaps would be huge.
constexpr int kMaxHeightPx = 1024;
// Italic shear: x' = x + 0.2 y, in 16.16 fixed point.
constexpr FT_Fixed kItalicShear = 13107;

// The game's fonts are some 6 MB each; a file past this is refused unread.
constexpr std::size_t kMaxFontBytes = std::size_t{32} << 20;

// A font file mapped into memory, as FreeType would map it itself, but opened without blocking
// and only when it is a regular file of at most kMaxFontBytes: a FIFO, a device or a folder in
// its place is no font, never a hang.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (data_ != nullptr) ::munmap(data_, size_);
    }
    bool Map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
            static_cast<unsigned long long>(st.st_size) <= kMaxFontBytes) {
            size_ = static_cast<std::size_t>(st.st_size);
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
            data_ = at == MAP_FAILED ? nullptr : at;
        }
        ::close(fd);
        return data_ != nullptr;
    }
    const FT_Byte* data() const { return static_cast<const FT_Byte*>(data_); }
    FT_Long size() const { return static_cast<FT_Long>(size_); }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

struct Metrics {
    int ascent = 0;
    int cell = 0;
};

struct CachedGlyph {
    GlyphImage image;
    std::vector<unsigned char> coverage;
    std::vector<GlyphRun> runs;
    std::vector<std::uint32_t> row_start;
    std::vector<GlyphSpan> spans;
};

// The runs of pixels with coverage >= 128, row by row: binary text is then drawn a span at
// a time instead of a pixel at a time.
void MakeRuns(const std::vector<unsigned char>& coverage, int w, int h, CachedGlyph& out) {
    out.runs.clear();
    out.row_start.assign(static_cast<std::size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = coverage.data() + static_cast<std::size_t>(y) * w;
        out.row_start[static_cast<std::size_t>(y)] = static_cast<std::uint32_t>(out.runs.size());
        for (int x = 0; x < w;) {
            if (row[x] < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && row[x] >= 128) ++x;
            out.runs.push_back(
                {static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(x - start)});
        }
    }
    out.row_start[static_cast<std::size_t>(h)] = static_cast<std::uint32_t>(out.runs.size());
    // The runs again, short ones first, then those of 4 to 8 pixels, then the rest.
    out.spans.clear();
    for (const auto& [lo, hi] : {std::pair{1, 3}, std::pair{4, 8}, std::pair{9, 0xFFFF}}) {
        for (int y = 0; y < h; ++y) {
            for (std::uint32_t k = out.row_start[static_cast<std::size_t>(y)];
                 k < out.row_start[static_cast<std::size_t>(y) + 1]; ++k) {
                const GlyphRun& run = out.runs[k];
                if (run.length < lo || run.length > hi) continue;
                out.spans.push_back({static_cast<std::uint16_t>(y), run.start, run.length});
            }
        }
        if (lo == 1) out.image.short_end = static_cast<std::uint32_t>(out.spans.size());
        if (lo == 4) out.image.middle_end = static_cast<std::uint32_t>(out.spans.size());
    }
    out.image.span_count = static_cast<std::uint32_t>(out.spans.size());
}

bool ValidHeight(int height_px) { return height_px > 0 && height_px <= kMaxHeightPx; }

// One key for every rendering variant of a code point: 21 bits code point, 11 bits height,
// four style bits.
std::uint64_t GlyphKey(const FontSpec& f, char32_t cp) {
    std::uint64_t key = static_cast<std::uint64_t>(cp) & 0x1FFFFF;
    key |= static_cast<std::uint64_t>(f.height_px) << 21;
    key |= static_cast<std::uint64_t>(f.face == FontFace::kGothic) << 32;
    key |= static_cast<std::uint64_t>(f.bold) << 33;
    key |= static_cast<std::uint64_t>(f.italic) << 34;
    key |= static_cast<std::uint64_t>(f.antialias) << 35;
    return key;
}

int RoundPixels(FT_Pos v26_6) { return static_cast<int>((v26_6 + 32) >> 6); }

// Copies a rendered FreeType bitmap into 0..255 coverage, one byte per pixel.
void CopyCoverage(const FT_Bitmap& bm, std::vector<unsigned char>& out) {
    const int w = static_cast<int>(bm.width);
    const int h = static_cast<int>(bm.rows);
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
        unsigned char* dst = out.data() + static_cast<std::size_t>(y) * w;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < w; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
            for (int x = 0; x < w; ++x) dst[x] = static_cast<unsigned char>(row[x] * 255 / levels);
        }
    }
}

}  // namespace

struct FontLibrary::Impl {
    std::array<MappedFile, 2> files;  // outlive the faces made from them
    FT_Library library = nullptr;
    std::array<FT_Face, 2> faces{};
    std::array<std::unordered_map<int, FT_Size>, 2> sizes;
    std::unordered_map<std::uint32_t, Metrics> metrics;
    std::unordered_map<std::uint64_t, CachedGlyph> glyphs;
    // The glyph asked for last: texts repeat their letters, and effects their texts. (Cached
    // glyphs never move: the map's nodes stay put.)
    std::uint64_t last_key = ~std::uint64_t{0};
    const GlyphImage* last = nullptr;
    GlyphImage empty;

    static int Index(FontFace f) { return f == FontFace::kGothic ? 1 : 0; }

    // Makes the face's size object for height_px active, creating it on first use, so a
    // change of size never re-runs the font's size set-up.
    FT_Face Sized(const FontSpec& f) {
        const int i = Index(f.face);
        FT_Face face = faces[i];
        if (face == nullptr || !ValidHeight(f.height_px)) return nullptr;
        auto [it, fresh] = sizes[i].try_emplace(f.height_px, nullptr);
        if (fresh) {
            FT_Size size = nullptr;
            if (FT_New_Size(face, &size) != 0) {
                sizes[i].erase(it);
                return nullptr;
            }
            FT_Activate_Size(size);
            if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(f.height_px)) != 0) {
                FT_Done_Size(size);
                sizes[i].erase(it);
                return nullptr;
            }
            it->second = size;
        }
        FT_Activate_Size(it->second);
        return face;
    }

    const Metrics& MetricsFor(const FontSpec& f) {
        const std::uint32_t key = static_cast<std::uint32_t>(f.height_px) << 1 |
                                  static_cast<std::uint32_t>(Index(f.face));
        auto [it, fresh] = metrics.try_emplace(key);
        if (fresh) {
            if (FT_Face face = Sized(f)) {
                // The design ascender and descender scaled and rounded: the cell of these
                // faces is then one em high, as the text layout expects.
                const FT_Fixed scale = face->size->metrics.y_scale;
                const int ascent = RoundPixels(FT_MulFix(face->ascender, scale));
                const int descent = RoundPixels(FT_MulFix(-face->descender, scale));
                it->second = Metrics{ascent, ascent + descent};
            }
        }
        return it->second;
    }

    void Render(const FontSpec& f, char32_t cp, CachedGlyph& out) {
        FT_Face face = Sized(f);
        if (face == nullptr) return;
        const FT_Int32 load =
            FT_LOAD_NO_BITMAP | (f.antialias ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (FT_Load_Char(face, cp, load) != 0) return;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
        FT_Pos advance = slot->advance.x;
        if (f.bold) {
            const FT_Pos strength = static_cast<FT_Pos>(f.height_px) * 64 / 24;
            FT_Outline_Embolden(&slot->outline, strength);
            advance += strength;
        }
        if (f.italic) {
            FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        const FT_Render_Mode mode = f.antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
        if (FT_Render_Glyph(slot, mode) != 0) return;
        CopyCoverage(slot->bitmap, out.coverage);
        out.image.width = static_cast<int>(slot->bitmap.width);
        out.image.height = static_cast<int>(slot->bitmap.rows);
        out.image.left = slot->bitmap_left;
        out.image.top = MetricsFor(f).ascent - slot->bitmap_top;
        out.image.advance = RoundPixels(advance);
        out.image.coverage = out.coverage.data();
        // Run columns are 16-bit; a glyph wider than that keeps to the coverage loop.
        if (out.image.width <= 0xFFFF) {
            MakeRuns(out.coverage, out.image.width, out.image.height, out);
            out.image.runs = out.runs.data();
            out.image.row_start = out.row_start.data();
            out.image.spans = out.spans.data();
        }
    }
};

FontLibrary::FontLibrary(const std::string& pgothic_path, const std::string& gothic_path)
    : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        return;
    }
    const std::array<const std::string*, 2> paths{&pgothic_path, &gothic_path};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        FT_Face face = nullptr;
        MappedFile& file = impl_->files[i];
        if (file.Map(*paths[i]) &&
            FT_New_Memory_Face(impl_->library, file.data(), file.size(), 0, &face) == 0) {
            impl_->faces[i] = face;
        }
    }
}

FontLibrary::~FontLibrary() {
    // Faces own their size objects; the library owns the faces.
    if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool FontLibrary::ok() const { return impl_->faces[0] != nullptr && impl_->faces[1] != nullptr; }

const GlyphImage* FontLibrary::Glyph(const FontSpec& font, char32_t code_point) {
    if (impl_->faces[Impl::Index(font.face)] == nullptr || !ValidHeight(font.height_px)) {
        return &impl_->empty;
    }
    const std::uint64_t key = GlyphKey(font, code_point);
    if (key == impl_->last_key) return impl_->last;
    auto [it, fresh] = impl_->glyphs.try_emplace(key);
    if (fresh) impl_->Render(font, code_point, it->second);
    impl_->last_key = key;
    impl_->last = &it->second.image;
    return impl_->last;
}

int FontLibrary::CellHeight(const FontSpec& font) {
    if (!ValidHeight(font.height_px)) return 0;
    return impl_->MetricsFor(font).cell;
}

int FontLibrary::Ascent(const FontSpec& font) {
    if (!ValidHeight(font.height_px)) return 0;
    return impl_->MetricsFor(font).ascent;
}

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    constexpr char32_t kReplacement = 0xFFFD;
    if (pos >= text.size()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // A truncated or broken sequence yields one replacement and resumes at the first byte
    // that does not continue it.
    std::size_t i = pos + 1;
    for (int k = 1; k < length; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) {
            pos = i;
            return kReplacement;
        }
        cp = cp << 6 | (byte(i) & 0x3F);
    }
    pos = i;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

}  // namespace karnea
