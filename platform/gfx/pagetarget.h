// PageTarget: where a printer context's drawing goes instead of a surface.
//
// A device context with a page draws every operation as a shape, a text run
// or an image on that page rather than as pixels, so a page can keep its
// lines as lines and its text as text. Coordinates are device pixels of the
// printable area, already mapped and clipped by the context (text and images
// carry the clip they must keep to). Inversions and XOR drawing have no
// meaning on paper and never reach a page.
#pragma once

#include <string>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/types.h"

class FontFace;
class Surface;

// One line of text: each character at its pen position on one baseline, in
// the face the screen measures and draws with.
struct TextRun {
    FontFace* face = nullptr;
    std::u32string chars;
    std::vector<int> penX;   // one per character
    int baseline = 0;
    COLORREF color = 0;
    CRect clip;               // nothing of the run shows outside it
};

class PageTarget {
public:
    virtual ~PageTarget() = default;

    // The printable area in device pixels.
    virtual CSize Size() const = 0;

    // A page is open between these; drawing outside one is not asked for.
    virtual bool BeginPage() = 0;
    virtual bool EndPage() = 0;
    // The document is complete; false when it could not be written whole.
    virtual bool Finish() = 0;
    // The job is given up: nothing of it is kept.
    virtual void Abort() = 0;

    virtual void FillRect(const CRect& area, COLORREF color) = 0;
    // A slanted line, from included to excluded, `width` pixels wide.
    virtual void Line(CPoint from, CPoint to, int width, COLORREF color, const CRect& clip) = 0;
    virtual void Text(const TextRun& run) = 0;
    // image scaled to target (which may be mirrored: right < left or
    // bottom < top); pixels marked in transparent are left out.
    virtual void Image(const Surface& image, const CRect& target, const std::vector<bool>* transparent,
                       const CRect& clip) = 0;
};
