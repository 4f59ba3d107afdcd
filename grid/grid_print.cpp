// Printing.
//
// PreparePrinting: print font -> character size -> page size -> metrics ->
//   page count (the page rule of WalkPages).
// PrintPage: print font, page mapping -> PrintPageHeader -> PrintHeadingRows
//   -> the page's rows (PaintCell, their lines) -> PrintPageFooter.
// Everything on a page is drawn in the grid's own pixels; the mapping
// scales them so that all columns and a margin of four characters on each
// side fill the printable width.
#include <ctime>

#include "grid/grid_cellwalk.h"
#include "grid/grid_print.h"
#include "grid/gridctrl.h"
#include "platform/base/timefmt.h"
#include "platform/controls/msgbox.h"
#include "platform/gfx/printinfo.h"

namespace {

// 52 letters, as the average character width is taken.
constexpr char16_t kMeasureText[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kMeasureLength = 52;

LOGFONT PrintFontDescription() {
    LOGFONT lf{};
    lf.lfHeight = -9;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
    lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    lf.SetFaceName(u"Times New Roman");
    return lf;
}

struct PageWalk {
    UINT pages = 1;
    int firstRow = -1;   // the first row of the page asked for, -1: none
};

// The page rule: the non-fixed rows in order fill a page until the running
// height passes the usable height; the row that passes it starts the next
// page. A row that ends exactly at the usable height still fits. With
// `wanted`, the walk stops at the first row of that page.
PageWalk WalkPages(const CGridCtrl& grid, int usableHeight, UINT wanted = 0) {
    PageWalk walk;
    const int first = grid.GetFixedRowCount();
    if (wanted == 1 && first < grid.GetRowCount()) walk.firstRow = first;
    if (wanted == 1) return walk;
    std::int64_t y = 0;
    for (int row = first; row < grid.GetRowCount(); ++row) {
        const int height = grid.RowPixels(row);
        y += height;
        if (y <= usableHeight) continue;
        ++walk.pages;
        y = height;
        if (walk.pages == wanted) {
            walk.firstRow = row;
            return walk;
        }
    }
    return walk;
}

// The lines of one printed cell, with the current pen: along its bottom and
// right edge, its top in the grid's first row and its left edge in the first
// column. Lines reach one pixel back to meet the previous cell's, except at
// the first column and the page's first row.
void PrintCellLines(CDC* dc, GridLineMode gridLines, const CRect& rect, bool topLine, bool firstOnPage, int column) {
    if (gridLines == LinesHorizontal || gridLines == LinesBoth) {
        const int left = column > 0 ? rect.left - 1 : rect.left;
        dc->MoveTo(left, rect.bottom);
        dc->LineTo(rect.right, rect.bottom);
        if (topLine) {
            dc->MoveTo(left, rect.top);
            dc->LineTo(rect.right, rect.top);
        }
    }
    if (gridLines == LinesVertical || gridLines == LinesBoth) {
        const int top = firstOnPage ? rect.top : rect.top - 1;
        dc->MoveTo(rect.right, top);
        dc->LineTo(rect.right, rect.bottom);
        if (column == 0) {
            dc->MoveTo(rect.left, top);
            dc->LineTo(rect.left, rect.bottom);
        }
    }
}

// The rows of one page from `first`, as many as fit in the usable height,
// each cell with PaintCell and its lines. A row taller than the usable
// height has a page of its own (the page rule gives it one); it is printed
// there cut at the usable height rather than left out, so no row is missing
// from the printout.
void PrintRowsFrom(CGridCtrl& grid, CDC* dc, int first) {
    const GridPrintMetrics& m = grid.printMetrics;
    const int usable = m.usableHeight;
    const bool tooTall = grid.RowPixels(first) > usable;
    int level = 0;
    if (tooTall) {
        level = dc->SaveDC();
        dc->IntersectClipRect(-4 * m.charWidth, -1, m.logicalWidth, usable);
    }
    std::int64_t used = 0;
    CRect rect;
    rect.bottom = -1;
    for (int row = first; row < grid.GetRowCount(); ++row) {
        used += grid.RowPixels(row);
        if (used > usable && !(tooTall && row == first)) break;
        rect.top = rect.bottom + 1;
        rect.bottom = rect.top + grid.RowPixels(row) - 1;
        rect.right = -1;
        for (int col = 0; col < grid.GetColumnCount(); ++col) {
            rect.left = rect.right + 1;
            rect.right = rect.left + grid.ColumnPixels(col) - 1;
            grid.PaintCell(dc, row, col, rect, FALSE);
            PrintCellLines(dc, grid.gridLines, rect, row == 0, row == first, col);
        }
        if (tooTall) break;
    }
    if (level > 0) dc->RestoreDC(level);
}

}  // namespace

GridPrintMetrics GridPrintMetrics::Compute(int totalWidth, int fixedRowsHeight, CSize charSize, CSize page) {
    GridPrintMetrics m;
    m.charWidth = charSize.cx;
    m.charHeight = charSize.cy;
    m.pageWidth = page.cx;
    m.pageHeight = page.cy;
    m.logicalWidth = totalWidth + 8 * m.charWidth;
    // A context that reports no page size gets no layout rather than a division by zero.
    if (page.cx > 0 && page.cy > 0 && m.logicalWidth > 0)
        m.logicalHeight = int((std::int64_t(m.logicalWidth) * page.cy + page.cx / 2) / page.cx);
    m.usableHeight = m.logicalHeight - 6 * m.charHeight - fixedRowsHeight;
    return m;
}

void CGridCtrl::PreparePrinting(CDC* dc, CPrintInfo* info) {
    if (!dc || !info || rowCount <= fixedRowCount) return;
    printerFont.DeleteObject();
    const LOGFONT lf = PrintFontDescription();
    if (!printerFont.CreateFontIndirect(&lf)) return;
    CFont* old = dc->SelectObject(&printerFont);
    const CSize extent = dc->GetTextExtent(kMeasureText, kMeasureLength);
    const CSize page(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    printMetrics = GridPrintMetrics::Compute(TotalWidth(), FixedRowsHeight(),
                                             CSize(extent.cx / kMeasureLength, extent.cy), page);
    if (printMetrics.Valid()) {
        info->SetMaxPage(WalkPages(*this, printMetrics.usableHeight).pages);
        info->m_nCurPage = 1;
    }
    if (old) dc->SelectObject(old);
}

void CGridCtrl::PrintPage(CDC* dc, CPrintInfo* info) {
    // Nothing to lay out before PreparePrinting has measured.
    if (!dc || !info || !printMetrics.Valid() || !printerFont.GetSafeHandle()) return;
    const GridPrintMetrics& m = printMetrics;
    CFont* old = dc->SelectObject(&printerFont);
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m.logicalWidth, m.logicalHeight);
    dc->SetViewportExt(m.pageWidth, m.pageHeight);
    dc->SetWindowOrg(-4 * m.charWidth, 0);

    info->m_rectDraw = CRect(0, 0, m.logicalWidth - 8 * m.charWidth, 2 * m.charHeight);
    PrintPageHeader(dc, info);

    dc->OffsetWindowOrg(0, -2 * m.charHeight);
    dc->OffsetWindowOrg(0, -m.charHeight);
    info->m_rectDraw.bottom = FixedRowsHeight();
    PrintHeadingRows(dc, info);
    dc->OffsetWindowOrg(0, -FixedRowsHeight());

    const int first = info->m_nCurPage >= 1 ? WalkPages(*this, m.usableHeight, info->m_nCurPage).firstRow : -1;
    if (first < 0) {
        // A page past the last row: its header and headings only.
        if (old) dc->SelectObject(old);
        return;
    }
    PrintRowsFrom(*this, dc, first);

    info->m_rectDraw.bottom = 2 * m.charHeight;
    dc->SetWindowOrg(-4 * m.charWidth, 2 * m.charHeight - m.logicalHeight);
    PrintPageFooter(dc, info);
    dc->SetWindowOrg(0, 0);
    if (old) dc->SelectObject(old);
}

void CGridCtrl::FinishPrinting(CDC*, CPrintInfo*) { printerFont.DeleteObject(); }

void CGridCtrl::PrintHeadingRows(CDC* dc, CPrintInfo*) {
    if (!dc) return;
    CFont* old = printerFont.GetSafeHandle() ? dc->SelectObject(&printerFont) : nullptr;
    WalkCellRects(*this, 0, fixedRowCount - 1, 0, 0, columnCount - 1, 0, nullptr,
                  [&](int row, int col, const CRect& rect) {
                      PaintFixedCell(dc, row, col, rect, FALSE);
                      PrintCellLines(dc, gridLines, rect, row == 0, row == 0, col);
                  });
    if (old) dc->SelectObject(old);
}

namespace {

// The print font in bold, for the header and the footer.
BOOL MakeBoldPrintFont(CFont& printerFont, CFont& bold) {
    LOGFONT lf = PrintFontDescription();
    printerFont.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    return bold.CreateFontIndirect(&lf);
}

// The window text of the nearest ancestor that has one.
CString AncestorTitle(const CWnd& grid) {
    for (CWnd* w = grid.GetParent(); w; w = w->GetParent()) {
        CString text = w->GetWindowText();
        if (!text.empty()) return text;
    }
    return {};
}

}  // namespace

void CGridCtrl::PrintPageHeader(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    CFont bold;
    CFont* old = MakeBoldPrintFont(printerFont, bold) ? dc->SelectObject(&bold) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    CRect rect = info->m_rectDraw;
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    dc->DrawText(GetMessageBoxAppTitle(), &rect, format | DT_RIGHT);
    dc->DrawText(AncestorTitle(*this), &rect, format | DT_CENTER);
    dc->SelectStockObject(BLACK_PEN);
    dc->MoveTo(rect.left, rect.bottom);
    dc->LineTo(rect.right, rect.bottom);
    if (old) dc->SelectObject(old);
}

void CGridCtrl::PrintPageFooter(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    CRect rect = info->m_rectDraw;
    dc->MoveTo(rect.left, rect.top);
    dc->LineTo(rect.right, rect.top);
    CFont bold;
    CFont* old = MakeBoldPrintFont(printerFont, bold) ? dc->SelectObject(&bold) : nullptr;
    dc->SetBkMode(TRANSPARENT);
    rect.OffsetRect(0, printMetrics.charHeight / 2);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP | DT_NOPREFIX;
    const std::string page = "Page " + std::to_string(info->m_nCurPage) + " of " + std::to_string(info->GetMaxPage());
    dc->DrawText(FromUtf8(page), &rect, format | DT_LEFT);
    dc->DrawText(FormatLocalTime(std::int64_t(std::time(nullptr)), u"%c"), &rect, format | DT_RIGHT);
    if (old) dc->SelectObject(old);
}

UINT PrintGridPages(CGridCtrl& grid, CPrinterDC& dc) {
    CPrintInfo info;
    info.SetMaxPage(0);
    grid.PreparePrinting(&dc, &info);
    const UINT pages = info.GetMaxPage();
    UINT printed = 0;
    for (UINT page = 1; page <= pages && info.m_bContinuePrinting; ++page) {
        if (!dc.StartPage()) break;
        info.m_nCurPage = page;
        grid.PrintPage(&dc, &info);
        if (!dc.EndPage()) break;
        ++printed;
    }
    grid.FinishPrinting(&dc, &info);
    return printed;
}

BOOL PrintGridToPdf(CGridCtrl& grid, const std::string& path, PaperSize paper, std::string* error) {
    CPrinterDC dc(paper);
    if (grid.GetRowCount() <= grid.GetFixedRowCount()) {
        if (error) *error = "the grid has no rows to print";
        return FALSE;
    }
    if (!dc.StartDoc(path, error)) return FALSE;
    const UINT printed = PrintGridPages(grid, dc);
    if (printed == 0) {
        dc.AbortDoc();
        if (error) *error = "no page could be printed";
        return FALSE;
    }
    return dc.EndDoc(error);
}
