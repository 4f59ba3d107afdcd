/*
 * Gives a printer context its sheet size, device capabilities and print-job lifecycle on top of
 * CDC. StartDoc attaches a page target, either a PDF file or the caller's own. StartPage and
 * EndPage hand that target to the shared drawing state and take it back, so drawing reaches it
 * only while a page is open. EndDoc finishes the target unless a page has failed. AbortDoc
 * discards the target.
 */
#include "platform/gfx/printerdc.h"

#include "platform/gfx/dcstate.h"
#include "platform/gfx/pdfpages.h"

namespace {

// Rounds to the nearest millimetre by adding half the divisor. The 64-bit product keeps large
// counts from overflowing. Example: an A4 printable width of 2330 dots gives (591820 + 1500) /
// 3000 = 197.
int DotsToMm(int dots) {
    constexpr int dpi = CPrinterDC::kDotsPerInch;
    return int((std::int64_t(dots) * 254 + dpi * 5) / (dpi * 10));
}

}  // namespace

CSize CPrinterDC::SheetDots(PaperSize paper) {
    switch (paper) {
    // 300 * 17 / 2 = 2550 by 3300 dots.
    case PaperSize::Letter: return {kDotsPerInch * 17 / 2, kDotsPerInch * 11};   // 8.5 x 11 inches
    // A4 falls through to the metric size below, e.g. (630000 + 127) / 254 = 2480 dots wide.
    case PaperSize::A4: break;
    }
    // 210 x 297 mm, to the nearest dot.
    return {int((210 * 10 * kDotsPerInch + 127) / 254), int((297 * 10 * kDotsPerInch + 127) / 254)};
}

CPrinterDC::CPrinterDC(PaperSize paper) : m_paper(paper) {
    SetPrinting(TRUE);
    const CSize sheet = SheetDots(paper);
    const CSize printable = PrintableDots();
    SetDeviceCaps(HORZRES, printable.cx);
    SetDeviceCaps(VERTRES, printable.cy);
    SetDeviceCaps(PHYSICALWIDTH, sheet.cx);
    SetDeviceCaps(PHYSICALHEIGHT, sheet.cy);
    // The printable area starts 75 dots in from the top-left corner of the sheet.
    SetDeviceCaps(PHYSICALOFFSETX, kUnprintableDots);
    SetDeviceCaps(PHYSICALOFFSETY, kUnprintableDots);
    SetDeviceCaps(LOGPIXELSX, kDotsPerInch);
    SetDeviceCaps(LOGPIXELSY, kDotsPerInch);
    SetDeviceCaps(HORZSIZE, DotsToMm(printable.cx));
    SetDeviceCaps(VERTSIZE, DotsToMm(printable.cy));
    SetDeviceCaps(BITSPIXEL, 24);
    SetDeviceCaps(PLANES, 1);
}

CPrinterDC::~CPrinterDC() { AbortDoc(); }

CSize CPrinterDC::PrintableDots() const {
    const CSize sheet = SheetDots(m_paper);
    // The unprintable edge is taken off both sides, so A4 gives 2480 - 150 = 2330 by 3358 dots.
    return {sheet.cx - 2 * kUnprintableDots, sheet.cy - 2 * kUnprintableDots};
}

BOOL CPrinterDC::StartDoc(const std::string& pdfPath, std::string* error) {
    // Checked before OpenPdfPages, so a running job never leads to a new file being created.
    if (m_pages) {
        if (error) *error = "a print job is already running";
        return FALSE;
    }
    auto pages = OpenPdfPages(pdfPath, SheetDots(m_paper), CPoint(kUnprintableDots, kUnprintableDots),
                              PrintableDots(), kDotsPerInch, error);
    return pages ? StartDoc(std::move(pages)) : FALSE;
}

BOOL CPrinterDC::StartDoc(std::shared_ptr<PageTarget> pages) {
    // Clears any failure and page count left from an earlier job.
    if (m_pages || !pages) return FALSE;
    m_pages = std::move(pages);
    m_pageOpen = false;
    m_failed = false;
    m_pagesEnded = 0;
    return TRUE;
}

BOOL CPrinterDC::StartPage() {
    if (!m_pages || m_pageOpen) return FALSE;
    if (!m_pages->BeginPage()) {
        m_failed = true;
        return FALSE;
    }
    m_pageOpen = true;
    // Drawing operations find the target through this shared state, so nothing reaches it until
    // BeginPage has succeeded.
    DcAccess::state(this)->page = m_pages;
    return TRUE;
}

BOOL CPrinterDC::EndPage() {
    if (!m_pages || !m_pageOpen) return FALSE;
    // The page is detached and marked closed before the target ends it, so even a failed page
    // leaves the context ready for StartPage.
    DcAccess::state(this)->page = nullptr;
    m_pageOpen = false;
    if (!m_pages->EndPage()) {
        m_failed = true;
        return FALSE;
    }
    ++m_pagesEnded;
    return TRUE;
}

BOOL CPrinterDC::EndDoc(std::string* error) {
    if (!m_pages) return FALSE;
    // A page still open is ended first, and any failure there sets m_failed, so Finish is skipped.
    if (m_pageOpen) EndPage();
    const bool ok = !m_failed && m_pages->Finish();
    if (!ok && error) *error = "the pages could not be written";
    m_pages = nullptr;
    return ok ? TRUE : FALSE;
}

// Does nothing without a job, so the destructor can call it at any time.
void CPrinterDC::AbortDoc() {
    if (!m_pages) return;
    DcAccess::state(this)->page = nullptr;
    m_pageOpen = false;
    m_pages->Abort();
    m_pages = nullptr;
}
