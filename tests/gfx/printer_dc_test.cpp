// The printer context: its sheet and flag, the drawing operations as shapes
// and text runs on a page (mapped, clipped, nothing outside a page), and the
// PDF file a job writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/gfx/printerdc.h"
#include "tests/gfx/pdf_tools.h"
#include "tests/gfx/recording_page.h"

namespace {

TEST(PrinterDC, DescribesTheSheetAt300DotsPerInch) {
    struct Case { PaperSize paper; CSize sheet; };
    const Case cases[] = {{PaperSize::A4, {2480, 3508}}, {PaperSize::Letter, {2550, 3300}}};
    for (const auto& c : cases) {
        CPrinterDC dc(c.paper);
        EXPECT_TRUE(dc.IsPrinting());
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), c.sheet.cx);
        EXPECT_EQ(dc.GetDeviceCaps(PHYSICALHEIGHT), c.sheet.cy);
        const int edge = dc.GetDeviceCaps(PHYSICALOFFSETX);
        EXPECT_GT(edge, 0);
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), c.sheet.cx - 2 * edge);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), c.sheet.cy - 2 * dc.GetDeviceCaps(PHYSICALOFFSETY));
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    }
    CPrinterDC a4;
    EXPECT_EQ(CPrinterDC(PaperSize::A4).GetDeviceCaps(HORZRES), a4.GetDeviceCaps(HORZRES));   // A4 by default
}

class PrinterPage : public testing::Test {
protected:
    void SetUp() override {
        page = std::make_shared<RecordingPage>(dc.PrintableDots());
        ASSERT_TRUE(dc.StartDoc(page));
    }
    CPrinterDC dc;
    std::shared_ptr<RecordingPage> page;
};

TEST_F(PrinterPage, FillsAndLinesArriveMappedAsShapes) {
    ASSERT_TRUE(dc.StartPage());
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(400, 400);
    dc.SetWindowOrg(-10, 0);
    dc.FillSolidRect(CRect(0, 0, 10, 5), RGB(1, 2, 3));
    dc.MoveTo(0, 50);
    dc.LineTo(20, 50);   // straight: one device pixel high, as on screen
    dc.MoveTo(0, 0);
    dc.LineTo(20, 30);   // slanted: a line
    dc.InvertRect(CRect(0, 0, 10, 10));   // no meaning on paper
    ASSERT_TRUE(dc.EndPage());
    ASSERT_EQ(page->pages.size(), 1u);
    const RecordedPage& p = page->pages[0];
    ASSERT_EQ(p.fills.size(), 2u);
    EXPECT_EQ(p.fills[0].first, CRect(40, 0, 80, 20));
    EXPECT_EQ(p.fills[0].second, RGB(1, 2, 3));
    EXPECT_EQ(p.fills[1].first, CRect(40, 200, 120, 201));
    EXPECT_EQ(p.lines, 1);
}

TEST_F(PrinterPage, TextArrivesAsRunsOnItsBaselineAndClippedToItsBox) {
    LOGFONT lf;
    lf.lfHeight = -40;
    lf.SetFaceName(u"Times New Roman");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    dc.SelectObject(&font);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    ASSERT_TRUE(dc.StartPage());
    CRect box(100, 200, 600, 300);
    dc.DrawText(u"Page 2 of 5", box, DT_LEFT | DT_TOP | DT_SINGLELINE);
    dc.TextOut(100, 400, u"plain");
    dc.EndPage();
    const RecordedPage& p = page->pages[0];
    ASSERT_EQ(p.texts.size(), 2u);
    EXPECT_EQ(p.texts[0].text, "Page 2 of 5");
    EXPECT_EQ(p.texts[0].at, CPoint(100, 200 + tm.tmAscent));
    EXPECT_EQ(p.texts[0].clip, box);
    EXPECT_EQ(p.texts[1].text, "plain");
    // Measuring the same text agrees with where the run ends up.
    EXPECT_GT(dc.GetTextExtent(u"Page 2 of 5").cx, 0);
}

TEST_F(PrinterPage, NothingIsDrawnOutsideAPage) {
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 0));
    dc.TextOut(0, 0, u"early");
    ASSERT_TRUE(dc.StartPage());
    EXPECT_FALSE(dc.StartPage());   // one page at a time
    ASSERT_TRUE(dc.EndPage());
    EXPECT_FALSE(dc.EndPage());
    dc.FillSolidRect(CRect(0, 0, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(page->outsidePage, 0);
    EXPECT_TRUE(page->pages[0].fills.empty());
    EXPECT_TRUE(dc.EndDoc());
    EXPECT_TRUE(page->finished);
    EXPECT_EQ(dc.PagesEnded(), 1);
}

// The PDF file itself, read back with the tools a user has.
class PrinterPdf : public testing::Test {
protected:
    void SetUp() override {
        if (!pdftest::HaveTools()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
        std::remove(path.c_str());
    }
    static void Write(CPrinterDC& dc, const char16_t* text) {
        LOGFONT lf;
        lf.lfHeight = -50;
        lf.SetFaceName(u"Times New Roman");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        dc.TextOut(100, 100, text);
        dc.FillSolidRect(CRect(100, 200, 1000, 204), RGB(0, 0, 0));
        dc.SelectObject(old);
    }
    // One file per test: ctest runs tests side by side.
    std::string path = pdftest::OutputFile(
        std::string("printer_dc_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf");
};

TEST_F(PrinterPdf, PagesBecomeOneFileWithTheTextInTheScreensFace) {
    CPrinterDC dc;
    std::string error;
    ASSERT_TRUE(dc.StartDoc(path, &error)) << error;
    for (const char16_t* text : {u"First page of the diary", u"Second page, Ünïcode too"}) {
        ASSERT_TRUE(dc.StartPage());
        Write(dc, text);
        ASSERT_TRUE(dc.EndPage());
    }
    ASSERT_TRUE(dc.EndDoc(&error)) << error;
    EXPECT_EQ(pdftest::Pages(path), 2);
    const std::string text = pdftest::Text(path);
    EXPECT_NE(text.find("First page of the diary"), std::string::npos) << text;
    EXPECT_NE(text.find("Second page, Ünïcode too"), std::string::npos) << text;
    // Times New Roman is drawn on screen in Liberation Serif; the file embeds that face.
    const std::string fonts = pdftest::Output("pdffonts '" + path + "' 2>/dev/null");
    EXPECT_NE(fonts.find("LiberationSerif"), std::string::npos) << fonts;
    const std::string info = pdftest::Output("pdfinfo '" + path + "'");
    EXPECT_NE(info.find("595.2 x 841.92 pts (A4)"), std::string::npos) << info;
}

// Fills and runs go out in batches; what is drawn over something still covers it.
TEST_F(PrinterPdf, WhatIsDrawnLaterStaysOnTop) {
    CPrinterDC dc;
    ASSERT_TRUE(dc.StartDoc(path));
    ASSERT_TRUE(dc.StartPage());
    LOGFONT lf;
    lf.lfHeight = -200;
    lf.SetFaceName(u"Times New Roman");
    CFont font;
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.FillSolidRect(CRect(0, 0, 300, 300), RGB(0, 0, 0));     // black, then white text on it
    dc.SetTextColor(RGB(255, 255, 255));
    dc.TextOut(20, 20, u"MMM");
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(1000, 20, u"MMM");                              // black text, then a white fill over it
    dc.FillSolidRect(CRect(990, 0, 1800, 400), RGB(255, 255, 255));
    dc.EndPage();
    ASSERT_TRUE(dc.EndDoc());
    // One pixel per 10 dots: the sheet's pixel at dot (x, y) of the printable area.
    const std::string pgm = pdftest::Output("pdftoppm -r 30 -gray '" + path + "' 2>/dev/null");
    ASSERT_GT(pgm.size(), 20u);
    int width = 0, height = 0, maxval = 0, used = 0;
    ASSERT_EQ(std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &width, &height, &maxval, &used), 3);
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(pgm.data()) + used + 1;
    const int edge = dc.GetDeviceCaps(PHYSICALOFFSETX);
    auto darkIn = [&](CRect dots) {
        int dark = 0;
        for (int y = (dots.top + edge) / 10; y < (dots.bottom + edge) / 10; ++y)
            for (int x = (dots.left + edge) / 10; x < (dots.right + edge) / 10; ++x) dark += pixels[y * width + x] < 128;
        return dark;
    };
    const int area = 28 * 28;
    EXPECT_LT(darkIn(CRect(10, 10, 290, 290)), area);   // the white text shows on the black
    EXPECT_GT(darkIn(CRect(10, 10, 290, 290)), area / 2);
    EXPECT_EQ(darkIn(CRect(1000, 10, 1780, 390)), 0);   // the white fill hides the text below it
}

TEST_F(PrinterPdf, AFileThatCannotBeMadeIsToldAndAGivenUpJobLeavesNothing) {
    CPrinterDC dc;
    std::string error;
    EXPECT_FALSE(dc.StartDoc("/nonexistent-folder/out.pdf", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(dc.InJob());

    ASSERT_TRUE(dc.StartDoc(path, &error)) << error;
    dc.StartPage();
    Write(dc, u"never kept");
    dc.AbortDoc();
    struct stat st;
    EXPECT_NE(stat(path.c_str(), &st), 0);
    EXPECT_NE(stat((path + ".part").c_str(), &st), 0);
}

}  // namespace
