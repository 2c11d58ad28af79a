// screen_draw.cpp -- panels, labels, rounded shapes, gauges, images and memos onto the client.
#include "ui/screen_draw.hpp"

#include <algorithm>
#include <cmath>

#include "platform/font.hpp"

namespace karnea {

namespace {

// A break may come before a character that is not plain ASCII, or after a space.
bool StartsWord(char32_t c) { return c >= 0x80 || c == U' '; }

// Has to run before any text is measured, since line breaks and alignment depend on the face,
// height and style set here. The clear brush keeps the text from painting a background over what
// lies beneath it.
void SetLabelFont(Canvas& c, const Control& ctl) {
    c.SetFontFace(ctl.face);
    c.SetFontHeight(ctl.font_px);
    c.SetFontColor(ctl.font_color);
    c.SetFontBold(ctl.bold);
    c.SetFontItalic(ctl.italic);
    c.SetFontAntialias(true);
    c.SetBrushStyle(BrushStyle::kClear);
}

void DrawText(Canvas& c, const Control& ctl, int x, int y) {
    SetLabelFont(c, ctl);
    // Translated as a whole before it is broken into lines: a translation wraps on its own words.
    std::string shown;
    const TextTranslator* translator = Canvas::text_translator();
    // When there is no translator, or it has no translation, the control's own text is used.
    const bool translated = translator != nullptr && translator->Translate(ctl.text, shown);
    const std::vector<std::string> lines =
        LayoutLines(c, translated ? shown : ctl.text, ctl.word_wrap, ctl.width);
    const int line_h = c.TextHeight();
    int top = y;
    if (ctl.center_vertically) {
        // With height 100 and three lines of 20 the block starts 20 below y. Text taller than the
        // control gives a negative offset and sticks out evenly above and below.
        top = y + (ctl.height - static_cast<int>(lines.size()) * line_h) / 2;
    }
    for (const std::string& line : lines) {
        int left = x;
        if (ctl.align != Align::kLeft) {
            // The room left on this line: for width 100 and a line of 60 it is 40, so a centred
            // line moves right by 20 and a right-aligned one by 40.
            const int slack = ctl.width - c.TextWidth(line);
            left += ctl.align == Align::kCenter ? slack / 2 : slack;
        }
        c.TextOut(left, top, line);
        top += line_h;
    }
}

void DrawGauge(Canvas& c, const Control& g, int x, int y) {
    c.SetBrushColor(g.color);
    c.FillRect(x, y, x + g.width, y + g.height);
    const int range = g.max - g.min;
    // An empty or reversed range shows the bare track; it would otherwise divide by zero or give
    // clamp bounds in the wrong order.
    if (range <= 0) return;
    // The position is clamped first, so the bar cannot leave the track, and the product is taken
    // in long long so that it cannot overflow an int. Position 50 in 0..200 on a gauge 120 wide
    // fills 30 pixels.
    const long long filled =
        static_cast<long long>(std::clamp(g.position, g.min, g.max) - g.min) * g.width / range;
    c.SetBrushColor(g.bar_color);
    c.FillRect(x, y, x + static_cast<int>(filled), y + g.height);
}

void DrawImage(Canvas& c, const Control& img, int x, int y) {
    // An image control without a picture leaves the pixels below it alone.
    if (img.picture == nullptr || img.picture->empty()) return;
    if (img.stretch) {
        c.StretchCopy(x, y, x + img.width, y + img.height, *img.picture, 0, 0, img.picture->width,
                      img.picture->height);
    } else {
        // Drawn at the picture's own size, which may exceed the control's box; DrawScreenPart does
        // the clipping.
        c.Draw(x, y, *img.picture);
    }
}

// Paints at the position given and does no clipping of its own. OpaqueBox describes what these
// cases cover, so a change to how a kind is painted must be matched there.
void DrawControl(Canvas& c, const Control& ctl, int x, int y) {
    switch (ctl.kind) {
        case ControlKind::kPanel:
            c.SetBrushColor(ctl.color);
            c.FillRect(x, y, x + ctl.width, y + ctl.height);
            break;
        case ControlKind::kShape:
            RoundRect(c, x, y, x + ctl.width, y + ctl.height, ctl.pen_color, ctl.pen_width,
                      ctl.color);
            break;
        case ControlKind::kGauge: DrawGauge(c, ctl, x, y); break;
        case ControlKind::kImage: DrawImage(c, ctl, x, y); break;
        case ControlKind::kLabel:
        case ControlKind::kMemo:
            if (!ctl.transparent) {
                c.SetBrushColor(ctl.color);
                c.FillRect(x, y, x + ctl.width, y + ctl.height);
            }
            DrawText(c, ctl, x, y);
            break;
    }
}

}  // namespace

// Splits at each '\r' and then, if asked, wraps every piece to the width. A piece gives at least
// one line, so empty text is one empty line and "a\r\rb" is three. The canvas must already have
// the font set, because widths are measured with it.
std::vector<std::string> LayoutLines(Canvas& c, std::string_view text, bool word_wrap, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cr = text.find('\r', start);
        const std::string_view para =
            text.substr(start, cr == std::string_view::npos ? std::string_view::npos : cr - start);
        if (!word_wrap) {
            lines.emplace_back(para);
        } else {
            // Greedy fill: words are runs of ASCII, each other character stands alone.
            std::string line;
            std::size_t pos = 0;
            while (pos < para.size()) {
                std::size_t end = pos;
                char32_t first = NextCodePoint(para, end);
                // A space takes the ASCII letters after it into its word, so "ab cd" splits into
                // "ab" and " cd". A character outside ASCII stays alone, which allows a break on
                // either side of it.
                if (!StartsWord(first) || first == U' ') {
                    while (end < para.size()) {
                        std::size_t next = end;
                        const char32_t cp = NextCodePoint(para, next);
                        if (StartsWord(cp)) break;
                        end = next;
                    }
                }
                const std::string_view word = para.substr(pos, end - pos);
                std::string candidate = line + std::string(word);
                // The test for an empty line lets a word wider than the whole width stand on a
                // line of its own; without it an empty line would be pushed ahead of that word.
                if (!line.empty() && c.TextWidth(candidate) > width) {
                    lines.push_back(line);
                    // The space that led to the break is dropped, so a wrapped line does not start
                    // indented.
                    line = std::string(first == U' ' ? word.substr(1) : word);
                } else {
                    line = std::move(candidate);
                }
                pos = end;
            }
            // Pushed even when empty, so that a blank paragraph keeps its height.
            lines.push_back(line);
        }
        if (cr == std::string_view::npos) break;
        start = cr + 1;
    }
    return lines;
}

void RoundRect(Canvas& c, int x1, int y1, int x2, int y2, Color rim, int rim_width, Color body) {
    const int w = x2 - x1;
    const int h = y2 - y1;
    if (w <= 0 || h <= 0) return;
    // Each row is inset by the corner's ellipse; the body is the same shape inside the rim.
    auto fill_rounded = [&c](int ax1, int ay1, int ax2, int ay2, Color colour) {
        const int rw = ax2 - ax1;
        const int rh = ay2 - ay1;
        if (rw <= 0 || rh <= 0) return;
        // The corner radius is an eighth of the shorter side and at least 1: a box of 80 by 40
        // gets 5.
        const int r = std::max(1, std::min(rw, rh) / 8);
        c.SetBrushColor(colour);
        for (int row = 0; row < rh; ++row) {
            int inset = 0;
            const int from_edge = std::min(row, rh - 1 - row);
            if (from_edge < r) {
                // Measures from the middle of the pixel row, hence the half. With r 5 the
                // outermost row has dy 4.5, a half-width of 2.18 that rounds to 2, and so an inset
                // of 3; the rows after it get 1, 1, 0 and 0.
                const double dy = r - from_edge - 0.5;
                inset = r - static_cast<int>(std::sqrt(std::max(0.0, r * r - dy * dy)) + 0.5);
            }
            c.FillRect(ax1 + inset, ay1 + row, ax2 - inset, ay1 + row + 1);
        }
    };
    fill_rounded(x1, y1, x2, y2, rim);
    // Painted over the rim's shape, so only a border of rim_width stays visible. If the rim uses
    // up the whole box, the body has no size left and the lambda returns without drawing.
    fill_rounded(x1 + rim_width, y1 + rim_width, x2 - rim_width, y2 - rim_width, body);
}

// Takes its settings as arguments instead of from a control, for text that belongs to none; like
// SetLabelFont it leaves the brush clear.
void SetWindowFont(Canvas& c, int px, Color colour, bool bold, bool italic) {
    c.SetFontFace(FontFace::kPGothic);
    c.SetFontHeight(px);
    c.SetFontBold(bold);
    c.SetFontItalic(italic);
    c.SetFontAntialias(true);
    c.SetFontColor(colour);
    c.SetBrushStyle(BrushStyle::kClear);
}

void DrawScreen(const Screen& s, Canvas& client) {
    DrawScreenPart(s, client, {0, 0, client.width(), client.height()});
}

// The part of a control that can be seen: its own box cut by every parent's in turn. A child at x
// 90 with width 40 in a parent that ends at 100 keeps 90 to 100. A control that is not showing
// gives an empty box.
PixelBox ShownBox(const Screen& s, Ctl id) {
    if (!s.Showing(id)) return {};
    const Control& ctl = s[id];
    int x = 0;
    int y = 0;
    s.WindowOrigin(id, x, y);
    PixelBox box{x, y, x + ctl.width, y + ctl.height};
    for (Ctl p = ctl.parent; p != Ctl::None && !box.empty(); p = s[p].parent) {
        s.WindowOrigin(p, x, y);
        box = Intersect(box, {x, y, x + s[p].width, y + s[p].height});
    }
    return box;
}

// The area where the control surely overwrites every pixel, whatever was there. DrawScreenPart
// skips the controls beneath it, so a box too small only costs time, while one too large would
// leave old pixels on the screen.
PixelBox OpaqueBox(const Screen& s, Ctl id) {
    const Control& ctl = s[id];
    int x = 0;
    int y = 0;
    s.WindowOrigin(id, x, y);
    const PixelBox own{x, y, x + ctl.width, y + ctl.height};
    switch (ctl.kind) {
        case ControlKind::kPanel:
        case ControlKind::kGauge: return own;
        case ControlKind::kLabel:
        case ControlKind::kMemo: return ctl.transparent ? PixelBox{} : own;
        case ControlKind::kImage: {
            const Bitmap* p = ctl.picture;
            if (p == nullptr || p->empty()) return {};
            // A stretched copy writes its whole box; a plain one its picture's, unless the
            // picture has a see-through colour.
            if (ctl.stretch) return own;
            return p->transparent ? PixelBox{} : PixelBox{x, y, x + p->width, y + p->height};
        }
        // Rounded shapes land here, since what lies beneath shows at their corners.
        default: return {};
    }
}

void DrawScreenPart(const Screen& s, Canvas& client, PixelBox box) {
    // Each control is drawn on a scratch copy of its clip box, so that nothing it draws can
    // pass its own box or its parents'.
    static thread_local Canvas scratch;
    // Set on every call because the scratch outlives the call, and the next client may have
    // another library.
    scratch.SetFontLibrary(client.fonts());
    const PixelBox window{0, 0, client.width(), client.height()};
    const PixelBox region = Intersect(window, box);
    if (region.empty()) return;
    // What the last control to cover the whole region paints hides everything before it.
    int first = kControlCount - 1;
    // Controls are painted in index order, later over earlier, so the search runs down from the
    // last one. If control 40 is the first found to cover the region, 0 to 39 are never drawn.
    while (first >= 0 && !Holds(Intersect(ShownBox(s, static_cast<Ctl>(first)),
                                          OpaqueBox(s, static_cast<Ctl>(first))),
                                region)) {
        --first;
    }
    if (first < 0) {
        // Black first: the gaps between the controls never keep an earlier screen's pixels.
        client.SetBrushColor(0x000000);
        client.FillRect(region.x1, region.y1, region.x2, region.y2);
        first = 0;
    }
    for (int i = first; i < kControlCount; ++i) {
        const Ctl id = static_cast<Ctl>(i);
        // Recomputed for each control, and an empty result skips those hidden, cut away by a
        // parent or outside the region.
        const PixelBox clip = Intersect(region, ShownBox(s, id));
        if (clip.empty()) continue;
        const Control& ctl = s[id];
        int x = 0;
        int y = 0;
        s.WindowOrigin(id, x, y);
        if (ctl.kind == ControlKind::kImage && ctl.picture != nullptr) {
            // A picture that can draw nothing outside the clip goes straight onto the client.
            const PixelBox drawn = Intersect(
                window, ctl.stretch
                            ? PixelBox{x, y, x + ctl.width, y + ctl.height}
                            : PixelBox{x, y, x + ctl.picture->width, y + ctl.picture->height});
            // Saves copying the pixels to the scratch and back. A picture that would reach past
            // the clip fails the test and takes the slower way below.
            if (drawn.empty() || Holds(clip, drawn)) {
                DrawImage(client, ctl, x, y);
                continue;
            }
        }
        const int w = clip.x2 - clip.x1;
        const int h = clip.y2 - clip.y1;
        // The scratch's pixels are all overwritten: it keeps its storage from box to box.
        Bitmap& b = scratch.image();
        b.width = w;
        b.height = h;
        b.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // Starts the scratch from the client's current pixels, so that transparent labels and
        // rounded corners keep what earlier controls painted there.
        for (int row = 0; row < h; ++row) {
            std::copy_n(client.image().pixels.data() +
                            static_cast<std::size_t>(clip.y1 + row) * client.width() + clip.x1,
                        w, b.pixels.data() + static_cast<std::size_t>(row) * w);
        }
        // Shifted so that the clip's corner is the scratch's origin: a control at x 10 clipped
        // from 30 is drawn at -20, and its hidden part falls off the edge.
        DrawControl(scratch, ctl, x - clip.x1, y - clip.y1);
        client.Draw(clip.x1, clip.y1, scratch.image());
    }
}

}  // namespace karnea
