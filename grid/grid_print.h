// Grid printing: the measures a print job is laid out by, and a job that
// prints a whole grid.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/gfx/printerdc.h"

class CGridCtrl;

// What PreparePrinting measures, in the grid's pixels scaled to the page
// ("logical units"), except the page itself, which is in printer dots.
struct GridPrintMetrics {
    int charWidth = 0;       // average character width of the print font
    int charHeight = 0;
    int pageWidth = 0;       // the printable area
    int pageHeight = 0;
    int logicalWidth = 0;    // all columns and a margin of 4 characters each side
    int logicalHeight = 0;   // the page's height at the width's scale
    int usableHeight = 0;    // what the rows of one page may fill

    static GridPrintMetrics Compute(int totalWidth, int fixedRowsHeight, CSize charSize, CSize page);
    bool Valid() const { return logicalWidth > 0 && logicalHeight > 0 && pageWidth > 0 && pageHeight > 0; }
};

// Runs a print job of every page of the grid on dc, whose job has started:
// prepare, each page between StartPage and EndPage, finish. Returns the
// pages printed (0 for a grid without rows to print).
UINT PrintGridPages(CGridCtrl& grid, CPrinterDC& dc);
// The grid's pages as one PDF file. FALSE, with the reason, when nothing
// was written.
BOOL PrintGridToPdf(CGridCtrl& grid, const std::string& path, PaperSize paper, std::string* error);
