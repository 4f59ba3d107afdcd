// Device context text: TextOut, DrawText, extents and metrics.
//
// DrawText: decode and strip prefixes -> split lines (and wrap words) ->
// shorten lines with an ellipsis -> place lines (alignment, single-line
// vertical centring) -> fill the background when opaque -> draw glyphs
// from the face's cache -> underlines. All layout happens in device pixels;
// results are converted back to logical units at the end.
#include <algorithm>
#include <cmath>

#include "platform/gfx/dc.h"
#include "platform/gfx/dcstate.h"

namespace {

struct Prepared {
    std::u32string chars;
    std::vector<bool> underline;   // per character: prefix underline
};

// The code point at text[i] (i < n), stepping i past it; a lone surrogate
// is U+FFFD.
char32_t NextCodePoint(const char16_t* text, std::size_t n, std::size_t& i) {
    // Reads one UTF-16 unit and always moves i forward by at least one.
    const char16_t c = text[i++];
    if (c < 0xD800 || c > 0xDFFF) return c;
    // A high surrogate followed by a low one combines into one code point: D83D then DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and i steps past both units.
    if (c <= 0xDBFF && i < n && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i++]) - 0xDC00);
    // A lone low surrogate, or a high surrogate at the end or before a non-low unit, yields U+FFFD
    // and consumes only that one unit.
    return 0xFFFD;
}

// Reserving n is enough because each code point takes at least one UTF-16 unit.
std::u32string Decode(const char16_t* text, std::size_t n) {
    std::u32string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) out.push_back(NextCodePoint(text, n, i));
    return out;
}

// '&' underlines the next character, "&&" is one '&', a final '&' is dropped.
Prepared Prepare(const char16_t* text, std::size_t n, UINT format) {
    Prepared p;
    std::u32string raw = Decode(text, n);
    // Without prefix handling every '&' stays as text and nothing is underlined.
    if (format & DT_NOPREFIX) {
        p.chars = std::move(raw);
        p.underline.assign(p.chars.size(), false);
        return p;
    }
    // DT_HIDEPREFIX still strips the '&' markers but clears every underline flag.
    const bool show = !(format & DT_HIDEPREFIX);
    p.chars.reserve(raw.size());
    p.underline.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // "&File" keeps "File" with F underlined; "a&&b" becomes "a&b" with nothing underlined,
        // because the escaped '&' is never marked.
        if (raw[i] == U'&') {
            if (i + 1 >= raw.size()) break;
            ++i;
            p.chars.push_back(raw[i]);
            p.underline.push_back(show && raw[i] != U'&');
            continue;
        }
        p.chars.push_back(raw[i]);
        p.underline.push_back(false);
    }
    return p;
}

// One laid-out line; width is in device pixels, with tabs expanded to their stops.
struct LineText {
    std::u32string chars;
    std::vector<bool> underline;
    int width = 0;
};

// build() fills lines from prepared text, ellipsis() then shortens them, and DrawText and Painter
// read the lines and call advanceAt for tabs.
class Layout {
public:
    // measureOnly: lines keep their widths but not their characters.
    Layout(FontFace& face, UINT format, bool measureOnly = false)
        : m_face(face), m_format(format), m_measureOnly(measureOnly) {
        // Tab stops fall every eight average character widths, at least 1 pixel; 0 turns expansion
        // off, so tabs measure as ordinary glyphs.
        m_tab = (format & DT_EXPANDTABS) ? std::max(1, 8 * face.aveCharWidth) : 0;
    }

    int advanceAt(char32_t c, int x) const {
        // A tab moves to the next stop measured from the line start: with m_tab 56 and x 20 it
        // advances 36, and at x 56 it advances a full 56.
        if (c == U'\t' && m_tab > 0) return m_tab - (x % m_tab);
        return m_face.advance(c);
    }

    int width(const std::u32string& s, std::size_t from, std::size_t to) const {
        int x = 0;
        for (std::size_t i = from; i < to; ++i) x += advanceAt(s[i], x);
        return x;
    }

    // take: the line is the last use of p's characters from 0, so it moves them.
    void addLine(Prepared& p, std::size_t from, std::size_t to, bool take = false) {
        // from and to are half-open indices into p.chars.
        std::size_t end = to;
        // Spaces at a wrapped line's end take no room.
        if (m_format & DT_WORDBREAK)
            while (end > from && p.chars[end - 1] == U' ') --end;
        LineText line;
        // In measure mode only the width is stored and no characters are copied, which is all
        // DT_CALCRECT needs.
        if (m_measureOnly) {
            line.width = width(p.chars, from, end);
            lines.push_back(std::move(line));
            return;
        }
        // Moving avoids copying the whole text for a single line; p.chars is unusable afterwards,
        // so this must be the last addLine on p.
        if (take && from == 0) {
            line.chars = std::move(p.chars);
            line.chars.resize(end);
            line.underline = std::move(p.underline);
            line.underline.resize(end);
        } else {
            line.chars.assign(p.chars.begin() + std::ptrdiff_t(from), p.chars.begin() + std::ptrdiff_t(end));
            line.underline.assign(p.underline.begin() + std::ptrdiff_t(from), p.underline.begin() + std::ptrdiff_t(end));
        }
        line.width = width(line.chars, 0, line.chars.size());
        lines.push_back(std::move(line));
    }

    // Breaks [a, b) only at spaces; a word wider than limit with no earlier space on its line
    // stays on one overlong line.
    void wrap(Prepared& p, std::size_t a, std::size_t b, int limit) {
        std::size_t start = a, i = a, breakAt = std::u32string::npos;
        int x = 0;
        while (i < b) {
            const char32_t c = p.chars[i];
            const int adv = advanceAt(c, x);
            if (c == U' ') breakAt = i;
            // A break happens only when a non-space overflows and a space exists after the line's
            // first character; overflowing spaces are allowed because they get trimmed.
            if (x + adv > limit && c != U' ' && breakAt != std::u32string::npos && breakAt > start) {
                addLine(p, start, breakAt);
                // The line ends at the space, the following spaces are skipped, and the
                // overflowing character is measured again from x 0 on the new line.
                i = breakAt;
                while (i < b && p.chars[i] == U' ') ++i;
                start = i;
                x = 0;
                breakAt = std::u32string::npos;
                continue;
            }
            x += adv;
            ++i;
        }
        // The remainder becomes a line even when empty, so an empty paragraph still takes one line
        // height.
        addLine(p, start, b);
    }

    void build(Prepared p, int limit) {
        const std::size_t n = p.chars.size();
        // With DT_SINGLELINE, CR and LF stay as characters and nothing wraps.
        if (m_format & DT_SINGLELINE) {
            // The one line is all of the text: it takes the characters.
            addLine(p, 0, n, true);
            return;
        }
        std::size_t start = 0;
        // i runs up to n inclusive so the text after the last break is emitted: "a\r\nb" gives two
        // lines, and "a\n" gives "a" plus an empty line.
        for (std::size_t i = 0; i <= n; ++i) {
            if (i < n && p.chars[i] != U'\r' && p.chars[i] != U'\n') continue;
            if (m_format & DT_WORDBREAK) wrap(p, start, i, limit);
            else addLine(p, start, i);
            // CR LF counts as a single break, while a lone CR or LF each ends a line.
            if (i < n && p.chars[i] == U'\r' && i + 1 < n && p.chars[i + 1] == U'\n') ++i;
            start = i + 1;
        }
    }

    // Cuts a line that is too wide and ends it with as many dots as fit.
    void ellipsis(LineText& line, int limit) const {
        if (line.width <= limit) return;
        std::u32string dots = U"...";
        while (!dots.empty() && width(dots, 0, dots.size()) > limit) dots.pop_back();
        // With limit 50 and each dot 6 wide, the dots take 18 and room is 32 for the kept prefix.
        const int room = limit - width(dots, 0, dots.size());
        std::size_t keep = 0;
        int x = 0;
        while (keep < line.chars.size()) {
            const int adv = advanceAt(line.chars[keep], x);
            if (x + adv > room) break;
            x += adv;
            ++keep;
        }
        line.chars.resize(keep);
        line.underline.resize(keep);
        line.chars += dots;
        // The added dots are never underlined.
        line.underline.resize(line.chars.size(), false);
        line.width = width(line.chars, 0, line.chars.size());
    }

    std::vector<LineText> lines;

private:
    FontFace& m_face;
    UINT m_format;
    bool m_measureOnly;
    int m_tab;
};

// Blends the glyph's 8-bit coverage mask into the surface inside clip; g.left and g.top place the
// bitmap relative to the pen and the baseline.
void DrawGlyph(Surface& s, const CRect& clip, const Glyph& g, int penX, int baseY, std::uint32_t color) {
    if (g.width == 0) return;
    const int gx = penX + g.left, gy = baseY - g.top;
    const int x0 = std::max(gx, clip.left), x1 = std::min(gx + g.width, clip.right);
    const int y0 = std::max(gy, clip.top), y1 = std::min(gy + g.height, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        // Coverage rows are g.width bytes each; the offset starts at the first clipped row and
        // column.
        const std::uint8_t* cov = g.coverage.data() + std::size_t(y - gy) * g.width + (x0 - gx);
        std::uint32_t* d = s.row(y) + x0;
        for (int i = 0, n = x1 - x0; i < n; ++i) {
            const std::uint32_t a = cov[i];
            if (a == 0) continue;
            // Full coverage writes the colour directly, and partial coverage blends by a.
            d[i] = a == 255 ? color : BlendPixel(d[i], color, a);
        }
    }
}

// Draws lines of text as glyph pixels on a surface, or as text runs on a page.
struct Painter {
    Canvas canvas;
    CRect clip;
    FontFace& face;
    const LOGFONT& lf;
    std::uint32_t color;
    const Layout* layout;   // for tab stops; null: tabs are glyphs
    // False paints only the underlines, which DrawText uses for DT_PREFIXONLY.
    bool glyphs = true;

    void line(const LineText& t, int x, int top) {
        // The baseline lies one ascent below the line's top.
        const int base = top + face.ascent;
        int pen = x;
        TextRun run;
        // On a page the whole line becomes one TextRun with a pen position per character instead
        // of per-glyph pixels.
        const bool asRun = glyphs && canvas.page;
        if (asRun) {
            run.face = &face;
            run.baseline = base;
            run.color = FromPixel(color);
            run.clip = clip;
            run.chars.reserve(t.chars.size());
            run.penX.reserve(t.chars.size());
        }
        for (std::size_t i = 0; i < t.chars.size(); ++i) {
            const char32_t c = t.chars[i];
            const Glyph& g = face.glyph(c);
            // Tabs take the layout's stop-based advance measured from x, which matches the width
            // Layout computed; other characters use the glyph's own advance.
            const int adv = layout && c == U'\t' ? layout->advanceAt(c, pen - x) : g.advance;
            if (asRun) {
                run.chars.push_back(c);
                run.penX.push_back(pen);
            } else if (glyphs) {
                DrawGlyph(*canvas.surface, clip, g, pen, base, color);
            }
            if (t.underline[i]) rule(pen, pen + adv, base + face.underlineOffset);
            pen += adv;
        }
        if (asRun && !run.chars.empty()) canvas.page->Text(run);
        // Font underline and strike-out span the whole line, from x to the final pen position.
        if (lf.lfUnderline) rule(x, pen, base + face.underlineOffset);
        if (lf.lfStrikeOut) rule(x, pen, base - face.strikeOffset);
    }

    // A rule is a rectangle lineThickness high, filled in the text colour.
    void rule(int x0, int x1, int y) { fill(CRect(x0, y, x1, y + face.lineThickness)); }

    void fill(const CRect& area, std::uint32_t pixel) const {
        // Every fill is clipped here, and nothing is drawn when the intersection is empty.
        const CRect r = area.intersected(clip);
        if (r.IsRectEmpty()) return;
        if (canvas.page) canvas.page->FillRect(r, FromPixel(pixel));
        else canvas.surface->fill(r, pixel);
    }
    void fill(const CRect& area) const { fill(area, color); }
};

int ToLogical(int device, double scale) {
    // Divides by the magnitude of the scale and rounds: 30 device pixels at scale 1.5 give 20, and
    // a negative scale gives the same positive size.
    return int(std::lround(device / std::abs(scale)));
}

}  // namespace

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count) {
    if (!text || count < 0) return FALSE;
    DcState& st = *m_state;
    FontFace& face = st.currentFace();
    const Canvas s = CanvasOf(st);
    // With no canvas, or with empty text, nothing is drawn yet the call still succeeds.
    if (!s || count == 0) return TRUE;
    Prepared p = Prepare(text, std::size_t(count), DT_NOPREFIX);
    LineText line{std::move(p.chars), std::move(p.underline), 0};
    // The width is a plain sum of advances; tabs are not expanded, because the Painter gets no
    // Layout.
    for (char32_t c : line.chars) line.width += face.advance(c);
    const CPoint at = st.toSurface(CPoint(x, y));
    Painter painter{s, st.clipBox(), face, st.currentLogFont(), ToPixel(st.a.textColor), nullptr};
    // The opaque background covers exactly the text width and one font height.
    if (st.a.bkMode == OPAQUE)
        painter.fill(CRect(at.x, at.y, at.x + line.width, at.y + face.height), ToPixel(st.a.bkColor));
    painter.line(line, at.x, at.y);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, std::u16string_view text) {
    return TextOut(x, y, text.data(), int(text.size()));
}

int CDC::DrawText(std::u16string_view text, CRect* rect, UINT format) {
    return DrawText(text.data(), int(text.size()), rect, format);
}

int CDC::DrawText(const char16_t* text, int count, CRect* rect, UINT format) {
    // Null text is allowed only with count 0, and a null rect always returns 0.
    if (!rect || (!text && count != 0)) return 0;
    std::size_t n = 0;
    // A count of -1 means the text is null-terminated, so its length is counted here.
    if (count == -1) {
        while (text[n]) ++n;
    } else if (count < 0) {
        return 0;
    } else {
        n = std::size_t(count);
    }
    DcState& st = *m_state;
    FontFace& face = st.currentFace();
    const double sx = st.scaleX(), sy = st.scaleY();

    // Layout, wrapping and ellipsis all work in device pixels of the converted rectangle.
    const CRect box = st.toSurface(*rect);
    const int limit = box.Width();
    const bool calc = (format & DT_CALCRECT) != 0;
    Layout layout(face, format, calc);
    layout.build(Prepare(text ? text : u"", n, format), limit);
    // All three ellipsis flags share the same end-of-line trimming, which is skipped when only
    // calculating.
    if (!calc && (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)))
        for (auto& line : layout.lines) layout.ellipsis(line, limit);

    const int lineHeight = face.height + ((format & DT_EXTERNALLEADING) ? face.externalLeading : 0);
    const int total = lineHeight * int(layout.lines.size());
    if (calc) {
        int widest = 0;
        for (const auto& line : layout.lines) widest = std::max(widest, line.width);
        // The rect grows right and down from its left and top to the widest line and the total
        // height, converted back to logical units.
        rect->right = rect->left + ToLogical(widest, sx);
        rect->bottom = rect->top + ToLogical(total, sy);
        return ToLogical(total, sy);
    }

    int top = box.top;
    const bool single = (format & DT_SINGLELINE) != 0;
    // Vertical placement applies only to single-line text: with box top 10, bottom 50 and
    // lineHeight 16, top becomes 22.
    if (single && (format & DT_VCENTER)) top = (box.top + box.bottom - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM)) top = box.bottom - lineHeight;

    if (const Canvas s = CanvasOf(st)) {
        CRect clip = st.clipBox();
        // Unless DT_NOCLIP is set, drawing is also confined to the layout box.
        if (!(format & DT_NOCLIP)) clip = clip.intersected(box);
        Painter painter{s, clip, face, st.currentLogFont(), ToPixel(st.a.textColor), &layout};
        painter.glyphs = !(format & DT_PREFIXONLY);
        int y = top;
        for (const auto& line : layout.lines) {
            int x = box.left;
            // Centring a 40-pixel line in a box from 0 to 100 starts it at 30.
            if (format & DT_CENTER) x = (box.left + box.right - line.width) / 2;
            else if (format & DT_RIGHT) x = box.right - line.width;
            if (st.a.bkMode == OPAQUE) painter.fill(CRect(x, y, x + line.width, y + lineHeight), ToPixel(st.a.bkColor));
            painter.line(line, x, y);
            y += lineHeight;
        }
    }
    // For a vertically placed single line, the result is the distance from the box top to the line
    // bottom: 22 + 16 - 10 = 28 device pixels before conversion.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) return ToLogical(top + lineHeight - box.top, sy);
    return ToLogical(total, sy);
}

CSize CDC::GetTextExtent(const char16_t* text, int count) const {
    FontFace& face = m_state->currentFace();
    int width = 0;
    // Null text or a non-positive count measures zero width but still reports the font height.
    if (text && count > 0) {
        // Most text is Latin-1 already measured: whole runs come from the
        // face's flat table, the rest a code point at a time.
        const std::size_t n = std::size_t(count);
        for (std::size_t i = 0; i < n;) {
            std::size_t run = 0;
            // run reports how many leading units the table measured; the next unit is then decoded
            // as a code point, so i advances on every pass.
            width += face.latinRunWidth(text + i, n - i, &run);
            i += run;
            if (i < n) width += face.advance(NextCodePoint(text, n, i));
        }
    }
    return {ToLogical(width, m_state->scaleX()), ToLogical(face.height, m_state->scaleY())};
}

CSize CDC::GetTextExtent(std::u16string_view text) const {
    return GetTextExtent(text.data(), int(text.size()));
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    if (!tm) return FALSE;
    FontFace& face = m_state->currentFace();
    const LOGFONT& lf = m_state->currentLogFont();
    const double sx = m_state->scaleX(), sy = m_state->scaleY();
    *tm = TEXTMETRIC{};
    tm->tmHeight = ToLogical(face.height, sy);
    tm->tmAscent = ToLogical(face.ascent, sy);
    // Descent comes from the rounded height and ascent, so ascent plus descent always equals
    // tmHeight.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = ToLogical(face.internalLeading, sy);
    tm->tmExternalLeading = ToLogical(face.externalLeading, sy);
    tm->tmAveCharWidth = ToLogical(face.aveCharWidth, sx);
    tm->tmMaxCharWidth = ToLogical(face.maxCharWidth, sx);
    tm->tmWeight = face.weight;
    tm->tmOverhang = 0;
    tm->tmDigitizedAspectX = GetDeviceCaps(LOGPIXELSX);
    tm->tmDigitizedAspectY = GetDeviceCaps(LOGPIXELSY);
    tm->tmItalic = lf.lfItalic ? 1 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // Low bit set means a variable-pitch font, as the platform reports it.
    tm->tmPitchAndFamily = BYTE((lf.lfPitchAndFamily & 0xF0) | 0x06);
    tm->tmCharSet = lf.lfCharSet;
    return TRUE;
}
