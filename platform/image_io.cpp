// image_io.cpp -- JPEG decode/encode with libjpeg and PNG encode with libpng, errors as results.
//
// Both libraries report errors by calling a handler that must not return; ours longjmp back
// into the function that set the jump. Each setjmp lives in a small helper whose own locals
// are trivially destructible and are not read after a jump: everything that survives a
// failure (the codec structs, the output bitmap, the file) belongs to the caller.
#include "platform/image_io.hpp"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files.hpp"

namespace karnea {
namespace {

// Pictures larger than this are refused rather than allocated.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;
// The title pictures are some 40 KB; a file past this is refused unread.
constexpr std::size_t kMaxJpegBytes = std::size_t{8} << 20;

// libjpeg's error manager extended with what a failure needs: the place to jump back to and room
// for the formatted message. DecodeJpeg and SaveJpeg each keep one on their own stack, so it
// outlives the helper that sets the jump.
struct JpegError {
    jpeg_error_mgr mgr;  // first member: libjpeg hands back a pointer to it
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Formats the text first, while the error codes are still in `cinfo`, then makes the pending
// setjmp return 1. The jump buffer holds only while the helper that filled it is still running.
[[noreturn]] void JpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings mean damaged data (a truncated file, a bad Huffman code): libjpeg would carry on
// with a grey or garbled picture, we fail instead. Trace messages are dropped.
void JpegEmitMessage(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for a warning and 0 or more for a trace message, so the sign alone
    // decides.
    if (level < 0) JpegErrorExit(cinfo);
}

// libjpeg's own version prints to stderr; messages reach the caller through `error` instead.
void JpegOutputMessage(j_common_ptr) {}

// jpeg_std_error fills in the whole manager, so our handlers must be set after it. Its
// format_message is kept, as JpegErrorExit calls it.
void InstallJpegErrors(jpeg_error_mgr& mgr, JpegError& err) {
    jpeg_std_error(&mgr);
    mgr.error_exit = JpegErrorExit;
    mgr.emit_message = JpegEmitMessage;
    mgr.output_message = JpegOutputMessage;
    err.message[0] = '\0';
}

// Returns false with `error` set on any failure, and may then leave `image` partly filled;
// DecodeJpeg throws such a picture away. The caller also destroys `cinfo`, whichever way this
// returns.
bool DecodeJpegInto(jpeg_decompress_struct& cinfo, JpegError& err, const unsigned char* data,
                    std::size_t size, Bitmap& image, std::string& error) {
    // Set before the first libjpeg call, because even jpeg_create_decompress can report an error.
    if (setjmp(err.jump)) {
        error = err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The output format has to be chosen between reading the header and starting the decoder. Grey
    // stays at one component and the colour cases give three, the two layouts the row loop
    // handles; CMYK and the like are refused.
    switch (cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE: cinfo.out_color_space = JCS_GRAYSCALE; break;
        case JCS_RGB:
        case JCS_YCbCr: cinfo.out_color_space = JCS_RGB; break;
        default: error = "unsupported JPEG colour space"; return false;
    }
    jpeg_start_decompress(&cinfo);
    const long long pixels =
        static_cast<long long>(cinfo.output_width) * static_cast<long long>(cinfo.output_height);
    // 8192 x 8192 is exactly 67108864 pixels and passes; one more column is refused. The product
    // is taken in 64 bits, and the limit also keeps both sides within int.
    if (pixels <= 0 || pixels > kMaxPixels) {
        error = "JPEG picture too large";
        return false;
    }
    image.Resize(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height));
    const int components = cinfo.output_components;
    // The row comes from libjpeg's image pool, so it is released with the codec even when an error
    // jumps out of the loop.
    JSAMPARRAY row =
        (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                   cinfo.output_width * static_cast<JDIMENSION>(components), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Taken before the read, since jpeg_read_scanlines advances output_scanline.
        const int y = static_cast<int>(cinfo.output_scanline);
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) {
            error = "JPEG data ended early";
            return false;
        }
        Color* dst = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        const JSAMPLE* src = row[0];
        if (components == 1) {
            // The multiplication copies the grey level into all three channels: 0x80 becomes
            // 0x808080.
            for (int x = 0; x < image.width; ++x) dst[x] = Color{src[x]} * 0x010101u;
        } else {
            for (int x = 0; x < image.width; ++x, src += 3)
                dst[x] = (Color{src[0]} << 16) | (Color{src[1]} << 8) | Color{src[2]};
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// Writes to `file`, which the caller opens and closes. `row` must hold three samples per pixel of
// width; it is passed in because a jump out of here would skip a local vector's destructor.
bool EncodeJpegInto(jpeg_compress_struct& cinfo, JpegError& err, std::FILE* file,
                    const Bitmap& image, int quality, std::vector<JSAMPLE>& row,
                    std::string& error) {
    if (setjmp(err.jump)) {
        error = err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset quality and
    // sampling, so those are set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    // Sampling of 1 x 1 for each component keeps colour at full resolution, where the defaults
    // would halve it both ways.
    for (int c = 0; c < cinfo.num_components; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPROW rows[1] = {row.data()};
    while (cinfo.next_scanline < cinfo.image_height) {
        const Color* src =
            image.pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * image.width;
        JSAMPLE* dst = row.data();
        for (int x = 0; x < image.width; ++x) {
            *dst++ = static_cast<JSAMPLE>(src[x] >> 16);
            *dst++ = static_cast<JSAMPLE>(src[x] >> 8);
            *dst++ = static_cast<JSAMPLE>(src[x]);
        }
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

struct PngError {
    char message[256];
};

// A message longer than 255 characters is cut to fit. png_longjmp returns to the setjmp made on
// this same `png` in EncodePngInto.
[[noreturn]] void PngErrorFn(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(err->message, sizeof err->message, "%s", message ? message : "PNG error");
    png_longjmp(png, 1);
}

void PngWarningFn(png_structp, png_const_charp) {}

// The PNG counterpart of EncodeJpegInto: the caller owns `png`, `info`, the stream and the row of
// three bytes per pixel, and frees them after success or failure alike.
bool EncodePngInto(png_structp png, png_infop info, PngError& err, std::FILE* file,
                   const Bitmap& image, std::vector<png_byte>& row, std::string& error) {
    if (setjmp(png_jmpbuf(png))) {
        error = err.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        const Color* src = image.pixels.data() + static_cast<std::size_t>(y) * image.width;
        png_byte* dst = row.data();
        // The top byte of a Color is not stored: 0x123456 goes out as 0x12, 0x34, 0x56.
        for (int x = 0; x < image.width; ++x) {
            *dst++ = static_cast<png_byte>(src[x] >> 16);
            *dst++ = static_cast<png_byte>(src[x] >> 8);
            *dst++ = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

// The encoders index pixels as y * width + x without further tests, so a 3 x 2 picture must hold
// exactly 6.
bool CheckImage(const Bitmap& image, std::string& error) {
    if (image.empty() ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height) {
        error = "empty or malformed picture";
        return false;
    }
    return true;
}

// Closes the file; on failure removes what was written so no half picture is left behind.
// The encoders write into memory; the file is then replaced whole through a temporary file,
// so a failed or cut-short save never leaves half a picture (nor follows a planted link).
struct MemoryFile {
    // The stream keeps the addresses of `data` and `size` and updates them on a flush or close.
    // Both are declared before `file` so that their initialisers run before open_memstream, and
    // the object must not be copied.
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* file = nullptr;
    MemoryFile() : file(open_memstream(&data, &size)) {}
    ~MemoryFile() {
        // Closing comes first, as it may still move or grow the buffer that is then freed.
        if (file != nullptr) std::fclose(file);
        std::free(data);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
};

// Closes the stream in every case, but touches `path` only when encoding and closing both
// succeeded. An encoder's own message in `error` is kept when `ok` comes in false.
bool FinishFile(MemoryFile& memory, const std::string& path, bool ok, std::string& error) {
    // Must be asked before fclose, after which the stream no longer exists.
    const bool write_failed = std::ferror(memory.file) != 0;
    const bool close_failed = std::fclose(memory.file) != 0;
    // Stops the destructor from closing the stream again; the buffer stays valid until then.
    memory.file = nullptr;
    if (ok && (write_failed || close_failed)) {
        error = "cannot encode " + path;
        ok = false;
    }
    std::string why;
    if (ok && !ReplaceWholeFile(path, std::string_view(memory.data, memory.size), why)) {
        error = "cannot write " + path + ": " + why;
        ok = false;
    }
    return ok;
}

}  // namespace

// `out` changes only on success, as the picture is decoded into a local one and moved over at the
// end.
bool DecodeJpeg(const unsigned char* data, std::size_t size, Bitmap& out, std::string& error) {
    if (data == nullptr || size == 0) {
        error = "empty JPEG data";
        return false;
    }
    jpeg_decompress_struct cinfo;
    // Zeroed so that jpeg_destroy_decompress has nothing to free if creation itself fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegError err;
    InstallJpegErrors(err.mgr, err);
    cinfo.err = &err.mgr;
    Bitmap image;
    const bool ok = DecodeJpegInto(cinfo, err, data, size, image, error);
    jpeg_destroy_decompress(&cinfo);
    if (ok) out = std::move(image);
    return ok;
}

bool LoadJpeg(const std::string& path, Bitmap& out, std::string& error) {
    std::string bytes;
    if (!ReadWholeFile(path, kMaxJpegBytes, bytes, error)) return false;
    return DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out,
                      error);
}

bool SaveJpeg(const std::string& path, const Bitmap& image, int quality, std::string& error) {
    if (!CheckImage(image, error)) return false;
    // libjpeg would quietly clamp such a value; here it is an error.
    if (quality < 1 || quality > 100) {
        error = "JPEG quality out of range";
        return false;
    }
    MemoryFile memory;
    std::FILE* file = memory.file;
    if (file == nullptr) {
        error = "cannot start writing " + path;
        return false;
    }
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegError err;
    InstallJpegErrors(err.mgr, err);
    cinfo.err = &err.mgr;
    std::vector<JSAMPLE> row(static_cast<std::size_t>(image.width) * 3);
    const bool ok = EncodeJpegInto(cinfo, err, file, image, quality, row, error);
    jpeg_destroy_compress(&cinfo);
    return FinishFile(memory, path, ok, error);
}

bool SavePng(const std::string& path, const Bitmap& image, std::string& error) {
    if (!CheckImage(image, error)) return false;
    MemoryFile memory;
    std::FILE* file = memory.file;
    if (file == nullptr) {
        error = "cannot start writing " + path;
        return false;
    }
    // libpng keeps this pointer for its handler, so it must live until the write struct is
    // destroyed.
    PngError err{};
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, PngErrorFn, PngWarningFn);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (png == nullptr || info == nullptr) {
        error = "cannot start the PNG encoder";
    } else {
        std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
        ok = EncodePngInto(png, info, err, file, image, row, error);
    }
    // Also covers a half-made encoder: when `info` could not be created, `png` alone is freed.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    return FinishFile(memory, path, ok, error);
}

}  // namespace karnea
