// PDF pages through cairo.
//
// Drawing is in device dots; one transformation takes them to PDF points
// and past the unprintable edge. Text runs become cairo glyph runs in a
// FreeType face opened from the very font file the screen's face uses, with
// the characters attached, so a reader finds and copies the text; the glyphs
// stand where the context's layout put them. Fills are rectangles, lines are
// strokes, images are embedded at the size they are shown.
//
// A page of cells is thousands of small fills and text runs; each drawing
// call costs cairo far more than its content. So fills of one colour and
// unclipped runs of one face and colour wait in batches and go out as one
// call each. Order is kept where it shows: a fill or run that overlaps what
// waits in the other batch sends that batch out first, so anything drawn
// over something else still lands above it.
#include "platform/gfx/pdfpages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

#include "platform/base/text.h"
#include "platform/gfx/fontengine.h"
#include "platform/gfx/surface.h"

namespace {

// Font faces for PDF text, one per font file, face and synthesis. cairo may
// keep a face in its own caches after a document is done, so faces (and the
// FreeType library under them) live as long as the program.
class PdfFonts {
public:
    struct Face {
        FT_Face ft = nullptr;
        cairo_font_face_t* cairo = nullptr;
    };

    static PdfFonts& get() {
        static PdfFonts* fonts = new PdfFonts();   // never freed: see above
        return *fonts;
    }

    // Null when the file cannot be opened.
    const Face* find(const std::string& file, int index, bool bold, bool slant) {
        auto key = std::make_tuple(file, index, bold, slant);
        auto it = m_faces.find(key);
        if (it != m_faces.end()) return it->second.cairo ? &it->second : nullptr;
        Face& f = m_faces[key];
        if (!m_library || FT_New_Face(m_library, file.c_str(), index, &f.ft) != 0) {
            f.ft = nullptr;
            return nullptr;
        }
        f.cairo = cairo_ft_font_face_create_for_ft_face(f.ft, 0);
        if (cairo_font_face_status(f.cairo) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(f.cairo);
            f.cairo = nullptr;
            return nullptr;
        }
        unsigned synth = 0;
        if (bold) synth |= CAIRO_FT_SYNTHESIZE_BOLD;
        if (slant) synth |= CAIRO_FT_SYNTHESIZE_OBLIQUE;
        if (synth) cairo_ft_font_face_set_synthesize(f.cairo, synth);
        return &f;
    }

private:
    PdfFonts() {
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    FT_Library m_library = nullptr;
    std::map<std::tuple<std::string, int, bool, bool>, Face> m_faces;
};

void SetColor(cairo_t* cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void ClipTo(cairo_t* cr, const CRect& clip) {
    cairo_rectangle(cr, clip.left, clip.top, clip.Width(), clip.Height());
    cairo_clip(cr);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

class PdfPages : public PageTarget {
public:
    PdfPages(std::string path, std::string partPath, cairo_surface_t* surface, CPoint offset, CSize printable,
             int dotsPerInch)
        : m_path(std::move(path)), m_partPath(std::move(partPath)), m_surface(surface), m_printable(printable) {
        m_cr = cairo_create(surface);
        const double scale = 72.0 / dotsPerInch;
        cairo_scale(m_cr, scale, scale);
        cairo_translate(m_cr, offset.x, offset.y);
    }
    ~PdfPages() override {
        if (m_surface) Abort();
    }

    CSize Size() const override { return m_printable; }
    bool BeginPage() override { return m_cr != nullptr; }
    bool EndPage() override {
        if (!m_cr) return false;
        FlushAll();
        cairo_show_page(m_cr);
        return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS;
    }

    bool Finish() override {
        if (!m_surface) return false;
        FlushAll();
        cairo_destroy(m_cr);
        m_cr = nullptr;
        cairo_surface_finish(m_surface);
        const bool ok = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        if (ok && std::rename(m_partPath.c_str(), m_path.c_str()) == 0) return true;
        std::remove(m_partPath.c_str());
        return false;
    }

    void Abort() override {
        if (!m_surface) return;
        cairo_destroy(m_cr);
        m_cr = nullptr;
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
        std::remove(m_partPath.c_str());
    }

    void FillRect(const CRect& area, COLORREF color) override {
        if (!m_cr || area.IsRectEmpty()) return;
        if (Overlaps(m_text.boxes, area)) FlushText();
        if (!m_fills.empty() && color != m_fillColor) FlushFills();
        m_fillColor = color;
        if (!Merge(area)) {
            m_columns[SpanKey(area)] = m_fills.size();
            m_fills.push_back(area);
        }
        if (m_fills.size() >= kBatch) FlushFills();
    }

    void Line(CPoint from, CPoint to, int width, COLORREF color, const CRect& clip) override {
        if (!m_cr || clip.IsRectEmpty()) return;
        FlushAll();
        cairo_save(m_cr);
        ClipTo(m_cr, clip);
        SetColor(m_cr, color);
        cairo_set_line_width(m_cr, width < 1 ? 1 : width);
        // Pixel centres, as the screen's lines run through them.
        cairo_move_to(m_cr, from.x + 0.5, from.y + 0.5);
        cairo_line_to(m_cr, to.x + 0.5, to.y + 0.5);
        cairo_stroke(m_cr);
        cairo_restore(m_cr);
    }

    void Text(const TextRun& run) override {
        if (!m_cr || !run.face || run.clip.IsRectEmpty() || run.face->emPixelsY <= 0) return;
        FontFace& face = *run.face;
        // The run's box: whole inside the clip needs no clipping in the file.
        const int right = run.penX.back() + face.advance(run.chars.back());
        const CRect box(run.penX.front(), run.baseline - face.ascent, right, run.baseline + face.descent);
        const bool clipped = box.intersected(run.clip) != box;
        if (Overlaps(m_fills, box)) FlushFills();
        if (!clipped && Batchable(face, run)) {
            AddToBatch(run, box);
            return;
        }
        if (Overlaps(m_text.boxes, box)) FlushText();
        if (clipped) {
            cairo_save(m_cr);
            ClipTo(m_cr, run.clip);
        }
        SetColor(m_cr, run.color);
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, face.emPixelsX, face.emPixelsY);
        cairo_set_font_matrix(m_cr, &size);
        // Consecutive characters from one font file make one glyph run.
        std::size_t i = 0;
        while (i < run.chars.size()) {
            const FontFace::Source source = SourceOf(face, run.chars[i]);
            std::size_t end = i + 1;
            while (end < run.chars.size() && SameSource(face, run.chars[end], source)) ++end;
            ShowGlyphs(run, i, end, source);
            i = end;
        }
        if (clipped) cairo_restore(m_cr);
    }

    void Image(const Surface& image, const CRect& target, const std::vector<bool>* transparent,
               const CRect& clip) override {
        if (!m_cr || image.empty() || clip.IsRectEmpty() || target.Width() == 0 || target.Height() == 0) return;
        FlushAll();
        cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width(), image.height());
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(img);
            return;
        }
        cairo_surface_flush(img);
        unsigned char* data = cairo_image_surface_get_data(img);
        const int stride = cairo_image_surface_get_stride(img);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
            for (int x = 0; x < image.width(); ++x) {
                const bool clear = transparent && (*transparent)[std::size_t(y) * image.width() + x];
                row[x] = clear ? 0 : 0xFF000000u | image.pixel(x, y);
            }
        }
        cairo_surface_mark_dirty(img);
        cairo_save(m_cr);
        ClipTo(m_cr, clip);
        cairo_translate(m_cr, target.left, target.top);
        cairo_scale(m_cr, double(target.Width()) / image.width(), double(target.Height()) / image.height());
        cairo_set_source_surface(m_cr, img, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_NEAREST);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
        cairo_surface_destroy(img);
    }

private:
    static constexpr std::size_t kBatch = 512;

    // Unclipped runs of one face, size and colour, waiting to go out as one.
    struct TextBatch {
        const PdfFonts::Face* font = nullptr;
        double emX = 0, emY = 0;
        COLORREF color = 0;
        std::vector<CRect> boxes;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
    };

    // Grid lines come as one short fill per cell: a fill that continues the
    // last one along its row, or one of the same span down its column, joins
    // it, since both cover exactly their union.
    static std::uint64_t SpanKey(const CRect& r) {
        return (std::uint64_t(std::uint32_t(r.left)) << 32) | std::uint32_t(r.right);
    }
    bool Merge(const CRect& r) {
        if (!m_fills.empty()) {
            CRect& last = m_fills.back();
            if (last.top == r.top && last.bottom == r.bottom && r.left <= last.right && last.left <= r.right) {
                last.left = std::min(last.left, r.left);
                last.right = std::max(last.right, r.right);
                return true;
            }
        }
        auto it = m_columns.find(SpanKey(r));
        if (it == m_columns.end()) return false;
        CRect& above = m_fills[it->second];
        // It may have grown along its row since.
        if (above.left != r.left || above.right != r.right || r.top > above.bottom || r.bottom < above.top) return false;
        above.top = std::min(above.top, r.top);
        above.bottom = std::max(above.bottom, r.bottom);
        return true;
    }

    static bool Overlaps(const std::vector<CRect>& boxes, const CRect& r) {
        for (const CRect& b : boxes)
            if (b.intersects(r)) return true;
        return false;
    }

    // Runs of Latin text in the face's own file; others go out on their own.
    static bool Batchable(const FontFace& face, const TextRun& run) {
        if (face.file.empty()) return false;
        for (char32_t c : run.chars)
            if (c >= 0x80) return false;
        return true;
    }

    void AddToBatch(const TextRun& run, const CRect& box) {
        FontFace& face = *run.face;
        const PdfFonts::Face* f =
            PdfFonts::get().find(face.file, face.faceIndex, face.synthesizedBold, face.synthesizedSlant);
        if (!f) return;
        TextBatch& b = m_text;
        if (!b.glyphs.empty() &&
            (b.font != f || b.emX != face.emPixelsX || b.emY != face.emPixelsY || b.color != run.color))
            FlushText();
        b.font = f;
        b.emX = face.emPixelsX;
        b.emY = face.emPixelsY;
        b.color = run.color;
        b.boxes.push_back(box);
        for (std::size_t i = 0; i < run.chars.size(); ++i) {
            const char32_t c = run.chars[i];
            if (c < 0x20) continue;
            b.glyphs.push_back({FT_Get_Char_Index(f->ft, c), double(run.penX[i]), double(run.baseline)});
            b.utf8 += char(c);
            b.clusters.push_back({1, 1});
        }
        if (b.boxes.size() >= kBatch) FlushText();
    }

    void FlushText() {
        TextBatch& b = m_text;
        if (!b.glyphs.empty()) {
            SetColor(m_cr, b.color);
            cairo_set_font_face(m_cr, b.font->cairo);
            cairo_matrix_t size;
            cairo_matrix_init_scale(&size, b.emX, b.emY);
            cairo_set_font_matrix(m_cr, &size);
            cairo_show_text_glyphs(m_cr, b.utf8.data(), int(b.utf8.size()), b.glyphs.data(), int(b.glyphs.size()),
                                   b.clusters.data(), int(b.clusters.size()), cairo_text_cluster_flags_t(0));
        }
        b.boxes.clear();
        b.glyphs.clear();
        b.clusters.clear();
        b.utf8.clear();
    }

    void FlushFills() {
        if (m_fills.empty()) return;
        SetColor(m_cr, m_fillColor);
        for (const CRect& r : m_fills) cairo_rectangle(m_cr, r.left, r.top, r.Width(), r.Height());
        cairo_fill(m_cr);
        m_fills.clear();
        m_columns.clear();
    }

    void FlushAll() {
        FlushFills();
        FlushText();
    }

    // Latin text never falls back: its source is the face's own file.
    static FontFace::Source SourceOf(FontFace& face, char32_t c) {
        if (c < 0x80) return {face.file, face.faceIndex};
        return face.SourceOf(c);
    }
    static bool SameSource(FontFace& face, char32_t c, const FontFace::Source& s) {
        if (c < 0x80) return s.file == face.file && s.faceIndex == face.faceIndex;
        const FontFace::Source other = face.SourceOf(c);
        return other.file == s.file && other.faceIndex == s.faceIndex;
    }

    void ShowGlyphs(const TextRun& run, std::size_t from, std::size_t to, const FontFace::Source& source) {
        const FontFace& face = *run.face;
        const PdfFonts::Face* f =
            PdfFonts::get().find(source.file, source.faceIndex, face.synthesizedBold, face.synthesizedSlant);
        if (!f) return;
        cairo_set_font_face(m_cr, f->cairo);
        m_glyphs.clear();
        m_clusters.clear();
        m_utf8.clear();
        for (std::size_t i = from; i < to; ++i) {
            const char32_t c = run.chars[i];
            // Control characters (tabs) only move the pen.
            if (c < 0x20) continue;
            m_glyphs.push_back({FT_Get_Char_Index(f->ft, c), double(run.penX[i]), double(run.baseline)});
            const std::size_t before = m_utf8.size();
            AppendUtf8(m_utf8, c);
            m_clusters.push_back({int(m_utf8.size() - before), 1});
        }
        if (m_glyphs.empty()) return;
        cairo_show_text_glyphs(m_cr, m_utf8.data(), int(m_utf8.size()), m_glyphs.data(), int(m_glyphs.size()),
                               m_clusters.data(), int(m_clusters.size()), cairo_text_cluster_flags_t(0));
    }

    std::string m_path, m_partPath;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
    CSize m_printable;
    std::vector<CRect> m_fills;   // waiting fills, all of m_fillColor
    COLORREF m_fillColor = 0;
    std::unordered_map<std::uint64_t, std::size_t> m_columns;   // span of a waiting fill -> its index
    TextBatch m_text;
    // Kept between runs, so a page of cells allocates nothing per run.
    std::vector<cairo_glyph_t> m_glyphs;
    std::vector<cairo_text_cluster_t> m_clusters;
    std::string m_utf8;
};

}  // namespace

std::shared_ptr<PageTarget> OpenPdfPages(const std::string& path, CSize sheet, CPoint offset, CSize printable,
                                         int dotsPerInch, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<PageTarget> {
        if (error) *error = why;
        return nullptr;
    };
    if (path.empty()) return fail("no file name was given");
    if (dotsPerInch <= 0 || sheet.cx <= 0 || sheet.cy <= 0) return fail("the paper has no size");
    const std::string part = path + ".part";
    const double points = 72.0 / dotsPerInch;
    cairo_surface_t* surface = cairo_pdf_surface_create(part.c_str(), sheet.cx * points, sheet.cy * points);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return fail("\"" + path + "\" cannot be written");
    }
    return std::make_shared<PdfPages>(path, part, surface, offset, printable, dotsPerInch);
}
