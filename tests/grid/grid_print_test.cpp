// Grid printing: the page metrics and scale, the page rule at its boundary,
// headings on every page, a row taller than a page, the footer, and the PDF
// a whole grid prints to.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "grid/gridctrl.h"
#include "platform/gfx/printinfo.h"
#include "platform/win/headless_screen.h"
#include "tests/gfx/pdf_tools.h"
#include "tests/gfx/recording_page.h"

namespace {

std::string CellName(int row, int column) {
    char text[32];
    std::snprintf(text, sizeof text, "r%03dc%d", row, column);
    return text;
}

// A grid of three columns of 200 pixels (600 in all) under one heading row,
// in a window titled "Work Diary", and a printer whose pages are recorded.
class GridPrint : public testing::Test {
protected:
    void SetUp() override {
        top.CreateEx(0, nullptr, u"Work Diary", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0);
        ASSERT_TRUE(grid.Create(CRect(0, 0, 300, 200), &top, 200, WS_CHILD | WS_VISIBLE));
        grid.SetColumns(3);
        grid.SetFixedRows(1);
        grid.SetFixedColumns(0);
        for (int c = 0; c < 3; ++c) grid.SetColumnPixels(c, 200);
        for (int c = 0; c < 3; ++c) grid.SetCellText(0, c, c == 0 ? u"Number" : c == 1 ? u"Title" : u"Note");
        Rows(0, 20);
    }

    // n data rows of `height` pixels.
    void Rows(int n, int height) {
        grid.SetRows(n + 1);
        grid.SetRowPixels(0, 20);
        for (int r = 1; r <= n; ++r) {
            grid.SetRowPixels(r, height);
            for (int c = 0; c < 3; ++c) grid.SetCellText(r, c, FromUtf8(CellName(r, c)));
        }
    }

    // The usable height of a page for the grid as it stands.
    int Usable() {
        CPrintInfo info;
        grid.PreparePrinting(&dc, &info);
        return grid.printMetrics.usableHeight;
    }
    UINT PageCount() {
        CPrintInfo info;
        info.SetMaxPage(0);
        grid.PreparePrinting(&dc, &info);
        grid.FinishPrinting(&dc, &info);
        return info.GetMaxPage();
    }
    // Prints the whole grid; the recorded pages.
    const std::vector<RecordedPage>& Print() {
        page = std::make_shared<RecordingPage>(dc.PrintableDots());
        EXPECT_TRUE(dc.StartDoc(page));
        PrintGridPages(grid, dc);
        EXPECT_TRUE(dc.EndDoc());
        return page->pages;
    }

    HeadlessScreen screen{CSize(400, 300)};
    CWnd top;
    CGridCtrl grid;
    CPrinterDC dc;
    std::shared_ptr<RecordingPage> page;
};

TEST(GridPrintMetrics, ColumnsAndAMarginOfFourCharactersSpanThePage) {
    // 600 pixels of columns and 8-pixel characters: 664 units across the page.
    const GridPrintMetrics m = GridPrintMetrics::Compute(600, 20, CSize(8, 16), CSize(2330, 3358));
    EXPECT_EQ(m.logicalWidth, 664);
    EXPECT_EQ(m.logicalHeight, 957);   // 664 x 3358 / 2330 = 956.97, to the nearest
    EXPECT_EQ(m.usableHeight, 957 - 6 * 16 - 20);
    EXPECT_TRUE(m.Valid());
    // A context without a page size gives no layout instead of dividing by zero.
    EXPECT_FALSE(GridPrintMetrics::Compute(600, 20, CSize(8, 16), CSize(0, 0)).Valid());
}

TEST_F(GridPrint, ThePageIsMappedSoTheColumnsFillItsWidth) {
    Rows(3, 20);
    Print();
    const GridPrintMetrics& m = grid.printMetrics;
    ASSERT_GT(m.charWidth, 0);
    EXPECT_EQ(m.logicalWidth, 600 + 8 * m.charWidth);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
    EXPECT_EQ(dc.GetWindowExt(), CSize(m.logicalWidth, m.logicalHeight));
    EXPECT_EQ(dc.GetViewportExt(), CSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
    // The right edge of the last column lies four characters in from the page's right edge.
    const RecordedPage& p = page->pages.at(0);
    int right = 0;
    for (const auto& [area, color] : p.fills) right = std::max(right, area.right);
    const double scale = double(m.pageWidth) / m.logicalWidth;
    EXPECT_NEAR(right, (600 + 4 * m.charWidth) * scale, 2 * scale);
}

TEST_F(GridPrint, TheRuleCountsARowEndingExactlyAtTheUsableHeightOnItsPage) {
    Rows(4, 20);
    const int usable = Usable();
    ASSERT_GT(usable, 100);
    struct Case { int lastRowExtra; UINT pages; };
    for (const Case c : {Case{0, 1}, Case{1, 2}}) {
        // Four rows that end exactly at the usable height, then one pixel more.
        grid.SetRowPixels(4, usable - 60 + c.lastRowExtra);
        EXPECT_EQ(PageCount(), c.pages) << "extra " << c.lastRowExtra;
    }
    Rows(0, 20);
    CPrintInfo info;
    grid.PreparePrinting(&dc, &info);
    EXPECT_EQ(info.GetMaxPage(), 0xFFFFu);   // no rows to print: nothing counted
    grid.PreparePrinting(nullptr, &info);
    grid.PreparePrinting(&dc, nullptr);
}

TEST_F(GridPrint, EveryPageRepeatsTheHeadingsAndEveryRowIsPrintedOnce) {
    Rows(1, 20);
    const int usable = Usable();
    const int perPage = usable / 20;
    Rows(2 * perPage + 3, 20);
    const auto& pages = Print();
    ASSERT_EQ(pages.size(), 3u);
    int headingY = -1;
    int next = 1;
    for (const RecordedPage& p : pages) {
        const auto heading = p.Find("Title");
        ASSERT_EQ(heading.size(), 1u);
        if (headingY < 0) headingY = heading[0].at.y;
        EXPECT_EQ(heading[0].at.y, headingY);   // at the same place below the header
        for (const RecordedText& t : p.texts) {
            if (t.text.size() != 6 || t.text[0] != 'r' || t.text.back() != '0') continue;
            EXPECT_EQ(t.text, CellName(next, 0));
            EXPECT_GT(t.at.y, headingY);
            ++next;
        }
    }
    EXPECT_EQ(next, grid.GetRowCount());
    EXPECT_EQ(pages[0].Find(CellName(perPage, 0)).size(), 1u);
    EXPECT_EQ(pages[1].Find(CellName(perPage + 1, 0)).size(), 1u);
}

TEST_F(GridPrint, ARowTallerThanAPageHasAPageOfItsOwnAndIsPrintedThereCut) {
    Rows(3, 20);
    const int usable = Usable();
    grid.SetRowPixels(2, usable + 50);
    const auto& pages = Print();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].Find(CellName(1, 0)).size(), 1u);
    EXPECT_TRUE(pages[0].Find(CellName(2, 0)).empty());
    ASSERT_EQ(pages[1].Find(CellName(2, 0)).size(), 1u);
    EXPECT_TRUE(pages[1].Find(CellName(3, 0)).empty());
    EXPECT_EQ(pages[2].Find(CellName(3, 0)).size(), 1u);
    // Cut at the usable height: nothing of it reaches the footer's line.
    const auto footer = pages[1].Find("Page 2 of 3");
    ASSERT_EQ(footer.size(), 1u);
    const auto row = pages[1].Find(CellName(2, 0));
    for (const auto& [area, color] : pages[1].fills)
        if (area.top > row[0].at.y && area.Height() <= 2 && area.Width() < 3 * dc.PrintableDots().cx / 4) {
            EXPECT_LT(area.bottom, footer[0].at.y - 2 * grid.printMetrics.charHeight);
        }
}

TEST_F(GridPrint, TheFooterNumbersThePagesAtTheLeftAndDatesThemAtTheRight) {
    Rows(1, 20);
    const int perPage = Usable() / 20;
    Rows(4 * perPage + 1, 20);
    const auto& pages = Print();
    ASSERT_EQ(pages.size(), 5u);
    const auto footer = pages[1].Find("Page 2 of 5");
    ASSERT_EQ(footer.size(), 1u);
    const GridPrintMetrics& m = grid.printMetrics;
    const double scale = double(m.pageWidth) / m.logicalWidth;
    EXPECT_NEAR(footer[0].at.x, 4 * m.charWidth * scale, scale + 1);   // at the left margin
    for (std::size_t i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i].Find("Page " + std::to_string(i + 1) + " of 5").size(), 1u);
    // The date, right-aligned in the same line.
    int rightmost = 0;
    for (const RecordedText& t : pages[1].texts)
        if (std::abs(t.at.y - footer[0].at.y) <= 1 && t.text != footer[0].text) rightmost = std::max(rightmost, t.at.x);
    EXPECT_GT(rightmost, m.pageWidth / 2);
    // The header: the window's title centred, the application's at the right.
    EXPECT_EQ(pages[1].Find("Work Diary").size(), 1u);
}

TEST_F(GridPrint, APagePastTheLastRowGetsItsHeaderAndHeadingsOnly) {
    Rows(3, 20);
    CPrintInfo info;
    page = std::make_shared<RecordingPage>(dc.PrintableDots());
    ASSERT_TRUE(dc.StartDoc(page));
    grid.PreparePrinting(&dc, &info);
    ASSERT_EQ(info.GetMaxPage(), 1u);
    info.m_nCurPage = 2;
    dc.StartPage();
    grid.PrintPage(&dc, &info);
    dc.EndPage();
    grid.FinishPrinting(&dc, &info);
    dc.EndDoc();
    const RecordedPage& p = page->pages.at(0);
    EXPECT_EQ(p.Find("Title").size(), 1u);
    EXPECT_EQ(p.Find("Work Diary").size(), 1u);
    EXPECT_TRUE(p.Find("r00").empty());
    EXPECT_TRUE(p.Find("Page").empty());
    // Without PreparePrinting's measures a page draws nothing.
    CGridCtrl fresh(3, 3, 1, 0);
    CPrintInfo none;
    fresh.PrintPage(&dc, &none);
}

TEST_F(GridPrint, APdfOf300RowsHoldsEveryCellTextAndEachPagesFooter) {
    if (!pdftest::HaveTools()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    Rows(300, 20);
    const UINT pages = PageCount();
    ASSERT_GT(pages, 2u);
    const std::string path = pdftest::OutputFile("grid_print_test.pdf");
    std::string error;
    ASSERT_TRUE(PrintGridToPdf(grid, path, PaperSize::A4, &error)) << error;
    EXPECT_EQ(pdftest::Pages(path), int(pages));
    const std::string text = pdftest::Text(path);
    for (int r = 1; r <= 300; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NE(text.find(CellName(r, c)), std::string::npos) << CellName(r, c);
    for (UINT p = 1; p <= pages; ++p) {
        const std::string footer = "Page " + std::to_string(p) + " of " + std::to_string(pages);
        EXPECT_NE(text.find(footer), std::string::npos) << footer;
    }
    EXPECT_NE(text.find("Work Diary"), std::string::npos);
}

}  // namespace
