// Printing.
//
// FIXME: pages, headings, header and footer come with the printing work;
// these base versions do nothing yet beyond dropping the printer font.
#include "grid/gridctrl.h"

void CGridCtrl::PreparePrinting(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPage(CDC*, CPrintInfo*) {}
void CGridCtrl::FinishPrinting(CDC*, CPrintInfo*) { printerFont.DeleteObject(); }
void CGridCtrl::PrintHeadingRows(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageHeader(CDC*, CPrintInfo*) {}
void CGridCtrl::PrintPageFooter(CDC*, CPrintInfo*) {}
