// CPrintInfo: what a print job tells the code that draws its pages, and what
// that code tells back: the page being printed, the pages there are, and
// the rectangle to draw in.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/types.h"

class CPrintInfo {
public:
    // The pages the job may print (the print dialog's range): 1 to the maximum.
    void SetMinPage(UINT page) { m_minPage = page; }
    void SetMaxPage(UINT page) { m_maxPage = page; }
    UINT GetMinPage() const { return m_minPage; }
    UINT GetMaxPage() const { return m_maxPage; }

    UINT m_nCurPage = 1;              // the page being printed, from 1
    BOOL m_bContinuePrinting = TRUE;
    CRect m_rectDraw;                 // logical units of the printer context

private:
    UINT m_minPage = 1;
    // Until the pages are counted the range is open.
    UINT m_maxPage = 0xFFFF;
};
