// Index: palette · drawing kit · frame pieces · text button faces ·
// caption boxes (close, help) · the arrow cursor · the list of pieces.
#include "resources/bitmaps/skin_art.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// ---------------------------------------------------------------- palette
// 0xRRGGBB, the surface's own order.
constexpr std::uint32_t kNavy = 0x1E3E93;        // outer lines and the caption's top line
constexpr std::uint32_t kLightCyan = 0xB4E4FF;   // the line just inside the navy
constexpr std::uint32_t kBlue = 0x3C8BDB;        // the innermost frame line
constexpr std::uint32_t kCaptionLight = 0x9FD2FA;   // the light line under the caption's top
constexpr std::uint32_t kCaptionTop = 0x1577D3;
constexpr std::uint32_t kCaptionBottom = 0x68B6F7;
constexpr std::uint32_t kBackground = 0xCCEBFF;  // the dialog surface
constexpr std::uint32_t kRim = 0x2360B1;         // text buttons' rim
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kFaceBottom = 0x9DD3FF;  // normal face: white down to this
constexpr std::uint32_t kHoverBottom = 0xD2F4FF; // hover face: white down to this pale cyan

constexpr int kCaptionHeight = 21;

// ---------------------------------------------------------------- drawing kit
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    auto ch = [&](int s) {
        double v = double((a >> s) & 0xFF) * (1 - t) + double((b >> s) & 0xFF) * t;
        return std::uint32_t(std::lround(v)) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// The caption bar's colour in row y: navy, a light line, then the gradient.
std::uint32_t CaptionRow(int y) {
    if (y <= 0) return kNavy;
    if (y == 1) return kCaptionLight;
    return Mix(kCaptionTop, kCaptionBottom, double(y - 2) / double(kCaptionHeight - 3));
}

void FillCaption(Surface& s) {
    for (int y = 0; y < s.height(); ++y) s.fill(CRect(0, y, s.width(), y + 1), CaptionRow(y));
}

// Paints colour over the surface with a coverage 0..1 per pixel.
template <class Coverage>
void Paint(Surface& s, std::uint32_t colour, Coverage coverage) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            double c = coverage(x + 0.5, y + 0.5);
            if (c > 0) s.setPixel(x, y, Mix(s.pixel(x, y), colour, c));
        }
}

// Part of a pixel (sampled 4 x 4) that lies inside a rounded rectangle.
double RoundRectCoverage(double px, double py, double l, double t, double r, double b, double radius) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            double x = px - 0.5 + (sx + 0.5) / 4, y = py - 0.5 + (sy + 0.5) / 4;
            if (x < l || x > r || y < t || y > b) continue;
            double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) ++inside;
        }
    return inside / 16.0;
}

struct Pt {
    double x, y;
};

double DistanceToSegment(double px, double py, Pt a, Pt b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    double qx = a.x + t * dx - px, qy = a.y + t * dy - py;
    return std::sqrt(qx * qx + qy * qy);
}

// A pen stroke of the given width along a polyline, softened at its edge.
void Stroke(Surface& s, std::uint32_t colour, std::initializer_list<Pt> line, double width, Pt offset = {0, 0}) {
    std::vector<Pt> pts;
    for (Pt p : line) pts.push_back({p.x + offset.x, p.y + offset.y});
    Paint(s, colour, [&](double x, double y) {
        double d = 1e9;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, DistanceToSegment(x, y, pts[i], pts[i + 1]));
        if (pts.size() == 1) d = std::hypot(x - pts[0].x, y - pts[0].y);
        return width / 2 + 0.5 - d;
    });
}

// ---------------------------------------------------------------- frame pieces
// Each frame line is a ring counted from the outside: navy, light cyan, blue,
// then the dialog surface. Edges and corners read their colour by depth, so
// the corners join the edges without a seam.
std::uint32_t RingColour(int depth) {
    static const std::uint32_t rings[] = {kNavy, kLightCyan, kBlue};
    return depth < 3 ? rings[depth] : kBackground;
}

template <class Depth>
Surface FramePiece(int w, int h, Depth depth) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.setPixel(x, y, RingColour(depth(x, y)));
    return s;
}

Surface CaptionBar() {
    Surface s(794, kCaptionHeight);
    FillCaption(s);
    return s;
}

// The caption's left end: the navy outer line and a light cyan line close
// the bar where the side edge below starts.
Surface CaptionLeftEnd() {
    Surface s(3, kCaptionHeight);
    FillCaption(s);
    s.fill(CRect(0, 0, 1, kCaptionHeight), kNavy);
    s.fill(CRect(1, 1, 2, kCaptionHeight), kLightCyan);
    return s;
}

// ---------------------------------------------------------------- text button faces
enum class Face { Normal, Pressed, Hover };

Surface TextButton(Face face) {
    const int w = 66, h = 21;
    Surface s(w, h, kBackground);
    std::uint32_t top = kWhite, bottom = face == Face::Hover ? kHoverBottom : kFaceBottom;
    if (face == Face::Pressed) std::swap(top, bottom);
    Paint(s, kRim, [&](double x, double y) { return RoundRectCoverage(x, y, 0, 0, w, h, 4); });
    for (int y = 0; y < h; ++y) {
        std::uint32_t fill = Mix(top, bottom, double(y - 1) / double(h - 3));
        Paint(s, fill, [&](double x, double py) {
            return std::floor(py) == y ? RoundRectCoverage(x, py, 1, 1, w - 1, h - 1, 3) : 0.0;
        });
    }
    // A soft white gleam under the top rim lifts the raised faces.
    if (face != Face::Pressed)
        Paint(s, kWhite, [&](double x, double y) {
            return y < 3 && y > 2 ? 0.7 * RoundRectCoverage(x, y, 2, 2, w - 2, h - 2, 3) : 0.0;
        });
    return s;
}

// ---------------------------------------------------------------- caption boxes
// Close and help boxes sit on the caption bar and continue it; the hover
// face puts the mark inside a lighter square, the pressed one shifts it.
void HoverSquare(Surface& s, double l, double t, double r, double b) {
    Paint(s, kWhite, [&](double x, double y) { return 0.55 * RoundRectCoverage(x, y, l, t, r, b, 2.5); });
    Paint(s, kCaptionBottom, [&](double x, double y) {
        return 0.45 * RoundRectCoverage(x, y, l + 1, t + 1, r - 1, b - 1, 1.5);
    });
}

// The box's background for a face: the bar, with the hover square when lit.
Surface CaptionBoxBackground(int w, Face face, CRect hoverSquare) {
    Surface s(w, kCaptionHeight);
    FillCaption(s);
    if (face == Face::Hover) HoverSquare(s, hoverSquare.left, hoverSquare.top, hoverSquare.right, hoverSquare.bottom);
    return s;
}

Pt MarkShift(Face face) { return face == Face::Pressed ? Pt{1, 1} : Pt{0, 0}; }

Surface CloseBox(Face face) {
    const int w = 25, h = kCaptionHeight;
    Surface s = CaptionBoxBackground(w, face, CRect(4, 3, 20, 19));
    const Pt shift = MarkShift(face);
    const double c = 12, m = 11, a = 3.6;
    Stroke(s, kWhite, {{c - a, m - a}, {c + a, m + a}}, 1.9, shift);
    Stroke(s, kWhite, {{c + a, m - a}, {c - a, m + a}}, 1.9, shift);
    // The bar's right end: the light cyan and navy lines of the side edge.
    s.fill(CRect(w - 2, 1, w - 1, h), kLightCyan);
    s.fill(CRect(w - 1, 0, w, h), kNavy);
    return s;
}

Surface HelpBox(Face face) {
    Surface s = CaptionBoxBackground(17, face, CRect(1, 3, 16, 19));
    const Pt shift = MarkShift(face);
    Stroke(s, kWhite,
           {{5.6, 7.6}, {6.2, 6.0}, {7.6, 5.1}, {9.4, 5.1}, {10.9, 6.0}, {11.4, 7.5}, {10.9, 9.0}, {9.6, 10.0},
            {8.6, 11.0}, {8.5, 12.8}},
           1.7, shift);
    Stroke(s, kWhite, {{8.5, 15.6}}, 1.9, shift);
    return s;
}

// ---------------------------------------------------------------- the arrow cursor
// B black outline, Y yellow, y darker yellow for the shaded side, blank is
// transparent. The tip (hot spot) is the top left pixel.
constexpr std::string_view kArrow[] = {
    "B",
    "BB",
    "BYB",
    "BYYB",
    "BYYYB",
    "BYYYYB",
    "BYYYYYB",
    "BYYYYYYB",
    "BYYYYYYyB",
    "BYYYYYYYyB",
    "BYYYYYYYYyB",
    "BYYYYYYBBBBB",
    "BYYYByyB",
    "BYYBBYyB",
    "BYB  BYyB",
    "BB   BYyB",
    "B     BYyB",
    "      BYyB",
    "       BB",
};

}  // namespace

std::vector<SkinArtPiece> DrawSkinBitmaps() {
    std::vector<SkinArtPiece> v;
    v.push_back({373, "button_hover", TextButton(Face::Hover)});
    v.push_back({374, "button_normal", TextButton(Face::Normal)});
    v.push_back({375, "button_pressed", TextButton(Face::Pressed)});
    v.push_back({376, "close_hover", CloseBox(Face::Hover)});
    v.push_back({377, "close_normal", CloseBox(Face::Normal)});
    v.push_back({378, "close_pressed", CloseBox(Face::Pressed)});
    v.push_back({379, "frame_bottom_left", FramePiece(5, 5, [](int x, int y) { return std::min(x, 4 - y); })});
    v.push_back({380, "frame_bottom", FramePiece(811, 5, [](int, int y) { return 4 - y; })});
    v.push_back({381, "frame_bottom_right", FramePiece(5, 5, [](int x, int y) { return std::min(4 - x, 4 - y); })});
    v.push_back({382, "caption_bar", CaptionBar()});
    v.push_back({383, "frame_left", FramePiece(3, 401, [](int x, int) { return x; })});
    v.push_back({384, "frame_right", FramePiece(3, 412, [](int x, int) { return 2 - x; })});
    v.push_back({385, "caption_left", CaptionLeftEnd()});
    v.push_back({472, "help_hover", HelpBox(Face::Hover)});
    v.push_back({473, "help_normal", HelpBox(Face::Normal)});
    v.push_back({474, "help_pressed", HelpBox(Face::Pressed)});
    return v;
}

SkinArtCursor DrawArrowCursor() {
    SkinArtCursor c;
    c.argb.assign(std::size_t(c.width) * std::size_t(c.height), 0);
    for (std::size_t y = 0; y < std::size(kArrow); ++y)
        for (std::size_t x = 0; x < kArrow[y].size(); ++x) {
            std::uint32_t p = 0;
            switch (kArrow[y][x]) {
            case 'B': p = 0xFF000000; break;
            case 'Y': p = 0xFFFFFF00; break;
            case 'y': p = 0xFF808000; break;
            default: break;
            }
            c.argb[y * std::size_t(c.width) + x] = p;
        }
    return c;
}
