// CPrinterDC: a device context for a printer whose pages become one PDF file.
//
// It draws with every operation a screen context has, on pages of the chosen
// paper at 300 dots per inch; lines and fills stay shapes and text stays
// text in the faces the screen uses (see pagetarget.h). It says it prints
// (IsPrinting), and its device capabilities describe the sheet: HORZRES and
// VERTRES the printable area, PHYSICALWIDTH/HEIGHT the sheet, PHYSICALOFFSETX/Y
// the unprintable edge, LOGPIXELSX/Y 300.
//
// A job: StartDoc -> (StartPage -> drawing -> EndPage) per page -> EndDoc,
// or AbortDoc at any point. Measuring (fonts, text extents) works at any
// time; drawing lands only while a page is open.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/dc.h"

class PageTarget;

enum class PaperSize { A4, Letter };

class CPrinterDC : public CDC {
public:
    static constexpr int kDotsPerInch = 300;
    // The edge a printer cannot print on, on every side of the sheet.
    static constexpr int kUnprintableDots = kDotsPerInch / 4;

    explicit CPrinterDC(PaperSize paper = PaperSize::A4);
    ~CPrinterDC() override;   // an unfinished job is given up
    CPrinterDC(const CPrinterDC&) = delete;
    CPrinterDC& operator=(const CPrinterDC&) = delete;

    // The sheet in dots (A4: 2480 x 3508, Letter: 2550 x 3300).
    static CSize SheetDots(PaperSize paper);
    CSize PrintableDots() const;

    // A job whose pages are written as one PDF file at path. FALSE, with the
    // reason in *error, when the file cannot be made.
    BOOL StartDoc(const std::string& pdfPath, std::string* error = nullptr);
    // A job whose pages go to a target of the caller's; it must be the size
    // of the printable area.
    BOOL StartDoc(std::shared_ptr<PageTarget> pages);
    BOOL StartPage();
    BOOL EndPage();
    // FALSE when a page could not be written (the file is then incomplete).
    BOOL EndDoc(std::string* error = nullptr);
    void AbortDoc();

    bool InJob() const { return m_pages != nullptr; }
    int PagesEnded() const { return m_pagesEnded; }

private:
    PaperSize m_paper;
    std::shared_ptr<PageTarget> m_pages;
    bool m_pageOpen = false;
    bool m_failed = false;
    int m_pagesEnded = 0;
};
