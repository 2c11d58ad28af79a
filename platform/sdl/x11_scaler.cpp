// x11_scaler.cpp -- the window's picture scaled by the X server (RENDER), sent at 1x through
// MIT-SHM where the server shares this machine's memory.
#include "platform/sdl/x11_scaler.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/scaled_frame.hpp"

namespace karnea {

namespace {

// X reports errors later, to a handler for the whole process: while the scaler sets itself up
// it counts them here instead, then puts the previous handler back.
int g_x_errors = 0;
int CountError(Display*, XErrorEvent*) {
    ++g_x_errors;
    return 0;
}

class CountedErrors {
public:
    explicit CountedErrors(Display* d) : display_(d) {
        XSync(display_, False);
        g_x_errors = 0;
        previous_ = XSetErrorHandler(&CountError);
    }
    ~CountedErrors() { XSetErrorHandler(previous_); }
    // Whether any request since the start failed (waits for the server's answers).
    bool Failed() {
        XSync(display_, False);
        return g_x_errors != 0;
    }

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*) = nullptr;
};

}  // namespace

struct X11Scaler::Impl {
    Display* display = nullptr;
    Window window = 0;
    int width = 0;
    int height = 0;
    Pixmap pixmap = 0;
    GC gc = nullptr;
    Picture source = 0;  // the pixmap, read through the scaling transform
    Picture target = 0;  // the window
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool use_shm = false;
    std::vector<char> plain;  // the image's pixels without shared memory
    // The request number of the last shared put, while the server may not have read it.
    unsigned long put_request = 0;
    int transform_scale = 0;

    ~Impl() {
        if (display == nullptr) return;
        CountedErrors errors(display);  // what failed to be made fails to be freed, quietly
        if (target != 0) XRenderFreePicture(display, target);
        if (source != 0) XRenderFreePicture(display, source);
        if (gc != nullptr) XFreeGC(display, gc);
        if (pixmap != 0) XFreePixmap(display, pixmap);
        if (use_shm) XShmDetach(display, &shm);
        if (image != nullptr) {
            image->data = nullptr;  // not Xlib's to free
            XDestroyImage(image);
        }
        errors.Failed();
        if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
    }

    // A shared image of the picture's size, attached by the server; false (and nothing kept)
    // when the server cannot share this process's memory (a remote display).
    bool ShareImage(Visual* visual) {
        image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &shm, width, height);
        if (image == nullptr) return false;
        shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                           IPC_CREAT | 0600);
        if (shm.shmid >= 0) {
            void* at = shmat(shm.shmid, nullptr, 0);
            if (at != reinterpret_cast<void*>(-1)) shm.shmaddr = static_cast<char*>(at);
        }
        bool ok = shm.shmaddr != nullptr;
        if (ok) {
            image->data = shm.shmaddr;
            shm.readOnly = False;
            CountedErrors errors(display);
            ok = XShmAttach(display, &shm) != 0 && !errors.Failed();
        }
        // Gone once both sides detach, even if the process is killed.
        if (shm.shmid >= 0) shmctl(shm.shmid, IPC_RMID, nullptr);
        if (!ok) {
            if (shm.shmaddr != nullptr) shmdt(shm.shmaddr);
            shm = {};
            image->data = nullptr;
            XDestroyImage(image);
            image = nullptr;
        }
        return ok;
    }

    bool PlainImage(Visual* visual) {
        image = XCreateImage(display, visual, 24, ZPixmap, 0, nullptr, width, height, 32, 0);
        if (image == nullptr) return false;
        plain.assign(static_cast<std::size_t>(image->bytes_per_line) * height, 0);
        image->data = plain.data();
        return true;
    }

    void SetScale(int s) {
        if (s == transform_scale) return;
        // Maps the window's pixels onto the pixmap's; nearest sampling repeats each pixel.
        // 1/3 is not exact in 16.16 fixed point, but its error over the picture's width stays
        // far under half a game pixel, so every window pixel still lands in its own.
        const XFixed k = XDoubleToFixed(1.0 / s);
        XTransform t = {{{k, 0, 0}, {0, k, 0}, {0, 0, XDoubleToFixed(1.0)}}};
        XRenderSetPictureTransform(display, source, &t);
        transform_scale = s;
    }
};

X11Scaler::X11Scaler(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
X11Scaler::~X11Scaler() = default;

std::unique_ptr<X11Scaler> X11Scaler::Attach(void* display, unsigned long window, int width,
                                             int height) {
    auto* d = static_cast<Display*>(display);
    int event_base = 0;
    int error_base = 0;
    if (d == nullptr || width <= 0 || height <= 0 ||
        !XRenderQueryExtension(d, &event_base, &error_base)) {
        return nullptr;
    }
    XWindowAttributes attrs;
    if (XGetWindowAttributes(d, window, &attrs) == 0) return nullptr;
    const Visual* v = attrs.visual;
    // The game's pixels are 0x00RRGGBB words; a window with an alpha channel would show them
    // see-through. A direct-colour visual (Xvfb's default) maps each channel through its colour
    // map, as it does for SDL's own surface.
    const bool direct = v != nullptr && (v->c_class == TrueColor || v->c_class == DirectColor);
    if (attrs.depth != 24 || !direct || v->red_mask != 0xFF0000 || v->green_mask != 0x00FF00 ||
        v->blue_mask != 0x0000FF) {
        return nullptr;
    }
    XRenderPictFormat* format = XRenderFindVisualFormat(d, attrs.visual);
    if (format == nullptr) return nullptr;

    auto impl = std::make_unique<Impl>();
    impl->display = d;
    impl->window = window;
    impl->width = width;
    impl->height = height;
    impl->use_shm = XShmQueryExtension(d) && impl->ShareImage(attrs.visual);
    if (!impl->use_shm && !impl->PlainImage(attrs.visual)) return nullptr;
    const int host_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (impl->image->bits_per_pixel != 32 || impl->image->byte_order != host_order) return nullptr;

    CountedErrors errors(d);
    impl->pixmap = XCreatePixmap(d, window, width, height, 24);
    impl->gc = XCreateGC(d, impl->pixmap, 0, nullptr);
    impl->source = XRenderCreatePicture(d, impl->pixmap, format, 0, nullptr);
    impl->target = XRenderCreatePicture(d, window, format, 0, nullptr);
    XRenderSetPictureFilter(d, impl->source, FilterNearest, nullptr, 0);
    if (errors.Failed()) return nullptr;
    return std::unique_ptr<X11Scaler>(new X11Scaler(std::move(impl)));
}

void X11Scaler::WindowSize(int& w, int& h) const {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(impl_->display, impl_->window, &attrs) == 0) return;
    w = attrs.width;
    h = attrs.height;
}

void X11Scaler::Present(const Bitmap& picture, std::span<const PixelBox> boxes, int s, int ox,
                        int oy, int window_w, int window_h, bool black_around) {
    Impl& m = *impl_;
    if (picture.width != m.width || picture.height != m.height || s < 1) return;
    // The shared image must not change before the server has read it. The last put asked for
    // a completion event; once SDL's event pump has read that (or anything later), Xlib knows
    // the server is past it. Only when it is not known yet does a round trip make sure.
    if (m.put_request != 0 && LastKnownRequestProcessed(m.display) < m.put_request) {
        XSync(m.display, False);
    }
    m.put_request = 0;
    auto* image = reinterpret_cast<std::uint32_t*>(m.image->data);
    const auto pitch = static_cast<std::size_t>(m.image->bytes_per_line) / sizeof(std::uint32_t);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const PixelBox& b = boxes[i];
        ScaleBox(picture, b, 1, image, pitch);  // at 1x: the box's rows copied
        const auto w = static_cast<unsigned>(b.x2 - b.x1);
        const auto h = static_cast<unsigned>(b.y2 - b.y1);
        if (m.use_shm) {
            const bool last = i + 1 == boxes.size();
            if (last) m.put_request = NextRequest(m.display);
            XShmPutImage(m.display, m.pixmap, m.gc, m.image, b.x1, b.y1, b.x1, b.y1, w, h,
                         last ? True : False);
        } else {
            XPutImage(m.display, m.pixmap, m.gc, m.image, b.x1, b.y1, b.x1, b.y1, w, h);
        }
    }
    m.SetScale(s);
    if (black_around) {
        const XRenderColor black{0, 0, 0, 0xFFFF};
        const int right = ox + m.width * s;
        const int bottom = oy + m.height * s;
        const XRectangle around[] = {
            {0, 0, static_cast<unsigned short>(window_w), static_cast<unsigned short>(oy)},
            {0, static_cast<short>(bottom), static_cast<unsigned short>(window_w),
             static_cast<unsigned short>(std::max(0, window_h - bottom))},
            {0, static_cast<short>(oy), static_cast<unsigned short>(ox),
             static_cast<unsigned short>(m.height * s)},
            {static_cast<short>(right), static_cast<short>(oy),
             static_cast<unsigned short>(std::max(0, window_w - right)),
             static_cast<unsigned short>(m.height * s)},
        };
        for (const XRectangle& r : around) {
            if (r.width > 0 && r.height > 0) {
                XRenderFillRectangle(m.display, PictOpSrc, m.target, &black, r.x, r.y, r.width,
                                     r.height);
            }
        }
    }
    for (const PixelBox& b : boxes) {
        XRenderComposite(m.display, PictOpSrc, m.source, None, m.target, b.x1 * s, b.y1 * s, 0, 0,
                         ox + b.x1 * s, oy + b.y1 * s, static_cast<unsigned>(b.x2 - b.x1) * s,
                         static_cast<unsigned>(b.y2 - b.y1) * s);
    }
    XFlush(m.display);
}

}  // namespace karnea
