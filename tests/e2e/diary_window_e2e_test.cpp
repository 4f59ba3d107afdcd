// The diary window end to end: start-up with and without files, the order of
// the rows, their colours and sizes, closing, the messages and Help.
#include <sys/stat.h>

#include <filesystem>

#include "tests/e2e/e2e_fixture.h"

using diarytest::Record;

namespace {

// The colour file written at close when none was loaded and no colour was chosen; the two tests
// that start without one expect these bytes.
const std::string kDefaultColours = diarytest::Bytes("FF FF FF 00 FF FF FF 00 FF FF FF 00 C8 C8 C8 00");

// Inode of path, or 0 if stat fails; an unchanged inode before and after is taken to mean the file
// was not rewritten.
ino_t InodeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Three records a day apart, each with a different weather and state, in load order: First,
// Second, Third.
CDiaryRecordList ThreeRecords() {
    return {Record(1086078600, 1086165000, u"Rain", u"on Schedule", u"First", u"", u""),
            Record(1086165000, 1086251400, u"Fine", u"behind Schedule", u"Second", u"", u""),
            Record(1086251400, 1086337800, u"Snow", u"Cancellation", u"Third", u"", u"")};
}

TEST_F(DiaryE2E, NoFileAtStartShowsTheHeaderAndTheEmptyRowAndCreatesNoDiaryFile) {
    Then([&] {
        CGridCtrl& g = Grid();
        // Two rows: the fixed header row and the empty row that always ends the grid.
        EXPECT_EQ(g.GetRowCount(), 2);
        ASSERT_EQ(g.GetColumnCount(), 8);
        const char16_t* names[] = {u"Record No.", u"Title", u"State", u"Starting Time", u"Expiring Time",
                                   u"Content", u"Remark", u"Weather"};
        for (int c = 0; c < 8; ++c) EXPECT_EQ(g.GetCellText(0, c), names[c]);
        EXPECT_EQ(g.GetFixedRowCount(), 1);
        EXPECT_EQ(Diary().GetWindowText(), u"Diary");
        EXPECT_FALSE(Exists("Diary.tmp"));
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    // RunProgram starts the program and runs the queued Then steps in order inside its message
    // loop.
    RunProgram();
    EXPECT_FALSE(Exists("Diary.tmp")) << "closing never writes the diary file";
    EXPECT_EQ(Bytes("DiaryColor.tmp"), kDefaultColours);
}

TEST_F(DiaryE2E, EveryWayOfClosingEndsTheProgramAndWritesOnlyTheColourFile) {
    struct Case {
        const char* name;
        std::function<void(DiaryE2E&)> close;
    } cases[] = {
        {"Close", [](DiaryE2E& t) { t.ClickDiaryButton(CWorkDiary::IDC_CLOSE); }},
        {"close box", [](DiaryE2E& t) { t.ClickDiaryButton(CWorkDiary::IDC_CLOSEBOX); }},
        {"Esc", [](DiaryE2E& t) { t.screen.Key(VK_ESCAPE); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour file is removed so each case checks a file written fresh with the defaults.
        std::filesystem::remove(Path("DiaryColor.tmp"));
        WriteRecords(ThreeRecords());
        ino_t afterLoad = 0;
        Then([&] {
            afterLoad = InodeOf(Path("Diary.tmp"));
            c.close(*this);
        });
        // Queued as the second step. If one step is still pending after RunProgram, the program
        // ended before reaching it; RunUntilIdle then drains that step.
        Then([] {});   // a step the program never reaches when it ends at once
        RunProgram();
        EXPECT_EQ(screen.backend().PendingSteps(), 1u) << "the program ended at once";
        screen.RunUntilIdle();
        EXPECT_NE(afterLoad, 0u);
        EXPECT_EQ(InodeOf(Path("Diary.tmp")), afterLoad) << "the diary file was not rewritten at close";
        EXPECT_EQ(Bytes("DiaryColor.tmp"), kDefaultColours);
    }
}

TEST_F(DiaryE2E, RowsRunNewestFirstAndShowAllPutsThemOldestFirstWithoutSaving) {
    const CDiaryRecordList records = ThreeRecords();
    WriteRecords(records);
    ino_t afterLoad = 0;
    Then([&] {
        // Loaded as 1, 2, 3, shown newest first; five rows are the header, three records and the
        // empty row.
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"3", u"2", u"1"}));
        EXPECT_EQ(ColumnTexts(1), (std::vector<std::u16string>{u"Third", u"Second", u"First"}));
        EXPECT_EQ(ColumnTexts(7), (std::vector<std::u16string>{u"Snow", u"Fine", u"Rain"}));
        EXPECT_EQ(Grid().GetRowCount(), 5);
        afterLoad = InodeOf(Path("Diary.tmp"));
        ClickDiaryButton(CWorkDiary::IDC_SHOWALL);
    });
    Then([&] {
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"1", u"2", u"3"}));
        EXPECT_EQ(ColumnTexts(2), (std::vector<std::u16string>{u"on Schedule", u"behind Schedule", u"Cancellation"}));
        EXPECT_EQ(Grid().GetCellText(Grid().GetRowCount() - 1, 0), u"") << "the empty row stays last";
        EXPECT_EQ(InodeOf(Path("Diary.tmp")), afterLoad) << "Show All writes nothing";
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    RunProgram();
    // Loading saved the list straight back in the encoded form, while Show All and Close wrote
    // nothing more.
    EXPECT_EQ(Bytes("Diary.tmp"), diarytest::Encoded(records)) << "the load saved the list back";
}

TEST_F(DiaryE2E, TimesShowInLocalTimeWithEnglishNames) {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    WriteRecords({Record(1086082200, 1086168600, u"Rain", u"on Schedule", u"T", u"", u"")});
    Then([&] {
        EXPECT_EQ(Grid().GetCellText(1, 3), u"09:30:00, Tuesday, June 01, 2004");
        // Expiry is 86400 seconds later, so it shows the next day at the same time.
        EXPECT_EQ(Grid().GetCellText(1, 4), u"09:30:00, Wednesday, June 02, 2004");
    });
    RunProgram();
}

TEST_F(DiaryE2E, ColumnsStayWithin230PixelsAndRowsWithin16) {
    // A 300-character title and three-line content test both clamps: columns stop at 230 pixels,
    // and rows at 16.
    WriteRecords({Record(0, 86400, u"Sunny", u"on Schedule", CString(300, u'W'),
                         u"first line\r\nsecond line\r\nthird line", u"a remark"),
                  Record(0, 86400, u"Rain", u"ahead of Schedule", u"short", u"", u"")});
    Then([&] {
        CGridCtrl& g = Grid();
        for (int c = 0; c < g.GetColumnCount(); ++c) EXPECT_LE(g.ColumnPixels(c), 230) << "column " << c;
        EXPECT_EQ(g.ColumnPixels(1), 230) << "the long title is cut at 230";
        for (int r = 0; r < g.GetRowCount() - 1; ++r) EXPECT_EQ(g.RowPixels(r), 16) << "row " << r;
        // The last, empty row may be shorter than 16.
        EXPECT_LE(g.RowPixels(g.GetRowCount() - 1), 16);
        // The Content column (index 5) is centred.
        EXPECT_EQ(g.GetCellFormat(1, 5), UINT(DT_CENTER));
    });
    RunProgram();
}

TEST_F(DiaryE2E, RowsTakeTheirStateColourInAnyLetterCaseAndTheColourFileIsWrittenBackWhole) {
    // behind Schedule pure red; four bytes too many.
    diarytest::WriteAll(Path("DiaryColor.tmp"),
                        diarytest::Bytes("FF FF FF 00 FF 00 00 00 FF FF FF 00 C8 C8 C8 00 01 02 03 04"));
    // State words in upper and lower case must still find their colours.
    WriteRecords({Record(0, 0, u"Rain", u"ON SCHEDULE", u"a", u"", u""),
                  Record(0, 0, u"Rain", u"behind schedule", u"b", u"", u""),
                  Record(0, 0, u"Rain", u"Cancellation", u"c", u"", u"")});
    Then([&] {
        CGridCtrl& g = Grid();
        // Rows 3, 2, 1 from the top.
        struct Want {
            // Rows run newest first, so row 1 is record c, row 2 is b and row 3 is a; all eight
            // cells of a row share back and text colour, and CellPixel checks what was actually
            // painted.
            int row;
            COLORREF back, text;
        } wants[] = {{1, RGB(200, 200, 200), RGB(55, 55, 55)},
                     {2, RGB(255, 0, 0), RGB(255, 255, 0)},
                     {3, RGB(255, 255, 255), RGB(0, 0, 0)}};
        for (const Want& w : wants) {
            SCOPED_TRACE(w.row);
            for (int c = 0; c < 8; ++c) {
                EXPECT_EQ(g.GetCellBackColor(w.row, c), w.back);
                EXPECT_EQ(g.GetCellTextColor(w.row, c), w.text);
            }
            EXPECT_EQ(CellPixel(w.row, 1), w.back);
        }
        EXPECT_EQ(g.GetCellBackColor(4, 0), RGB(255, 255, 255)) << "the empty row is white";
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    RunProgram();
    // The extra four bytes are dropped: only the first 16 are written back.
    EXPECT_EQ(Bytes("DiaryColor.tmp"), diarytest::Bytes("FF FF FF 00 FF 00 00 00 FF FF FF 00 C8 C8 C8 00"));
}

TEST_F(DiaryE2E, DeleteAndModifyWithNothingChosenSayErrorAndChangeNothing) {
    WriteRecords(ThreeRecords());
    ino_t afterLoad = 0;
    std::vector<std::pair<CString, CString>> boxes;
    // Records the caption and text of the box on top, which must not be the diary itself, and
    // closes it with Enter.
    auto answer = [&] {
        CWnd* box = Active();
        ASSERT_NE(box, &Diary());
        boxes.emplace_back(BoxCaption(box), BoxText(box));
        screen.Key(VK_RETURN);
    };
    Then([&] {
        afterLoad = InodeOf(Path("Diary.tmp"));
        ClickDiaryButton(CWorkDiary::IDC_DELETE);
    });
    // Each click must raise exactly one box; the step after the second answer checks that the
    // diary is active again.
    Then(answer);
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_MODIFY); });
    Then(answer);
    Then([&] {
        EXPECT_EQ(Active(), &Diary()) << "one box each";
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"3", u"2", u"1"}));
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    RunProgram();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].first, u"Error");
    EXPECT_EQ(boxes[0].second, u"Please choose the record to be deleted.");
    EXPECT_EQ(boxes[1].first, u"Error");
    EXPECT_EQ(boxes[1].second, u"Please choose the record to be modified.");
    // Neither failed command rewrote the diary file.
    EXPECT_EQ(InodeOf(Path("Diary.tmp")), afterLoad);
}

// The help file is absent here, so Help reports it once by name and the diary stays usable.
TEST_F(DiaryE2E, HelpWithoutItsFileSaysSoOnceAndTheDiaryCarriesOn) {
    std::vector<CString> texts;
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_HELPBOX); });
    Then([&] {
        CWnd* box = Active();
        ASSERT_NE(box, &Diary());
        texts.push_back(BoxText(box));
        screen.Key(VK_RETURN);
    });
    Then([&] {
        EXPECT_EQ(Active(), &Diary());
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    RunProgram();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(ToUtf8(texts[0]).find("Norvello.chm"), std::string::npos) << ToUtf8(texts[0]);
    // The colour file still appears at close, showing the program ran its normal close after the
    // message.
    EXPECT_TRUE(Exists("DiaryColor.tmp"));
}

}  // namespace

namespace {

TEST_F(DiaryE2E, AColourChosenInAPickerRecoloursTheRowsAtOnceAndReachesTheColourFileAtClose) {
    WriteRecords({Record(0, 0, u"Rain", u"on Schedule", u"a", u"", u""),
                  Record(0, 0, u"Rain", u"behind Schedule", u"b", u"", u"")});
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_BEHIND); });
    Then([&] {
        HWND popup = Diary().m_pickBehind.GetPopup();
        ASSERT_NE(popup, nullptr) << "a click opens the palette and leaves it open";
        CRect pr;
        ::GetWindowRect(popup, &pr);
        // Column 7, row 0 of the cube: RGB(51, 0, 0); +1 for the popup's border.
        const CPoint cell(pr.left + 1 + 75, pr.top + 1 + 5);
        // The pointer moves in from 3 pixels to the left before the click, so the palette sees the
        // pointer enter the cell first.
        screen.Move(cell.x - 3, cell.y);
        screen.Move(cell);
        screen.Click(cell.x, cell.y);
    });
    Then([&] {
        // Choosing a cell closes the palette.
        EXPECT_EQ(Diary().m_pickBehind.GetPopup(), nullptr);
        EXPECT_EQ(Diary().GetStateColour(1), RGB(51, 0, 0));
        // Rows 2, 1: the top row is record 2, behind Schedule.
        EXPECT_EQ(Grid().GetCellBackColor(1, 3), RGB(51, 0, 0));
        EXPECT_EQ(Grid().GetCellTextColor(1, 3), RGB(255, 255, 204));
        // The new colour applies at once to the behind Schedule row only.
        EXPECT_EQ(CellPixel(1, 1), RGB(51, 0, 0));
        EXPECT_EQ(Grid().GetCellBackColor(2, 3), RGB(255, 255, 255)) << "on Schedule keeps white";
        EXPECT_FALSE(Exists("DiaryColor.tmp")) << "nothing is written before the end";
        ClickDiaryButton(CWorkDiary::IDC_CLOSEBOX);
    });
    RunProgram();
    // The chosen colour reaches the file only at close, in the second group of four bytes.
    EXPECT_EQ(Bytes("DiaryColor.tmp"), diarytest::Bytes("FF FF FF 00 33 00 00 00 FF FF FF 00 C8 C8 C8 00"));
}

TEST_F(DiaryE2E, TheWindowIsSkinnedAndItsPickersShowTheirColours) {
    Then([&] {
        CWorkDiary& d = Diary();
        CRect wr;
        d.GetWindowRect(&wr);
        // No WS_CAPTION: the caption bar is painted by the window itself.
        EXPECT_EQ(d.GetStyle() & WS_CAPTION, 0u);
        // The caption bar's gradient, not the background, along the top.
        const COLORREF bar = screen.Pixel(wr.left + 200, wr.top + 10);
        // The pixel at (200, 10) must come from the caption gradient, not the dialog background,
        // and lean to blue.
        EXPECT_NE(bar, RGB(204, 235, 255));
        EXPECT_GT(GetBValue(bar), GetRValue(bar));
        CRect box;
        d.GetDlgItem(CWorkDiary::IDC_CLOSEBOX)->GetWindowRect(&box);
        EXPECT_EQ(box.right, wr.right);
        EXPECT_EQ(box.top, wr.top);
        EXPECT_EQ(box.Width(), 25);
        CRect pick;
        d.GetDlgItem(CWorkDiary::IDC_CANCELLATION)->GetWindowRect(&pick);
        // The Cancellation picker's face shows the grey that Cancellation rows get.
        EXPECT_EQ(screen.Pixel(pick.left + 2, pick.top + 2), RGB(200, 200, 200));
        CRect newButton;
        d.GetDlgItem(CWorkDiary::IDC_NEW)->GetWindowRect(&newButton);
        // Four pixels left of New, the dialog background shows through.
        EXPECT_EQ(screen.Pixel(newButton.left - 4, newButton.CenterPoint().y), RGB(204, 235, 255))
            << "the application's dialog background";
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    RunProgram();
}

}  // namespace

namespace {

TEST_F(DiaryE2E, WhileAnAutomationClientHoldsTheWindowCloseOnlyHidesIt) {
    int proxy = 0;   // stands in for the automation proxy; only its presence counts
    Then([&] {
        // A non-null m_pProxyLink makes Close hide the window instead of ending the program, so no
        // colour file is written yet.
        Diary().m_pProxyLink = &proxy;
        ClickDiaryButton(CWorkDiary::IDC_CLOSE);
    });
    Then([&] {
        EXPECT_FALSE(Diary().IsWindowVisible());
        EXPECT_FALSE(Exists("DiaryColor.tmp")) << "not destroyed";
        // With the link cleared and the window shown again, the close box ends the program at
        // once, leaving the empty step unreached.
        Diary().m_pProxyLink = nullptr;
        Diary().ShowWindow(SW_SHOW);
    });
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_CLOSEBOX); });
    Then([] {});   // never reached: the close box ended the program
    RunProgram();
    EXPECT_EQ(screen.backend().PendingSteps(), 1u);
    screen.RunUntilIdle();
    EXPECT_TRUE(Exists("DiaryColor.tmp"));
}

}  // namespace

namespace {

// The colouring pass fits and clamps with fewer measurements than fitting
// everything and clamping afterwards: the sizes must come out the same.
TEST_F(DiaryE2E, ColouringLeavesTheSizesOfAFullFitClampedAfterwards) {
    CDiaryRecordList records;
    const CString texts[] = {u"", u"x", u"two\r\nlines", CString(40, u'w'), CString(400, u'm'), u"a\r\nb\r\nc\r\nd"};
    // 24 records whose fields cycle through empty, short, multi-line and very long texts; they mix
    // states so both colour paths are covered.
    for (int i = 0; i < 24; ++i)
        records.push_back(Record(i * 7777, i * 99999, texts[(i + 1) % 6], i % 2 ? u"Cancellation" : u"on Schedule",
                                 texts[i % 6], texts[(i + 2) % 6], texts[(i + 3) % 6]));
    WriteRecords(records);
    Then([&] {
        CDiaryGrid& g = Grid();
        std::vector<int> heights, widths;
        for (int r = 0; r < g.GetRowCount(); ++r) heights.push_back(g.RowPixels(r));
        for (int c = 0; c < g.GetColumnCount(); ++c) widths.push_back(g.ColumnPixels(c));
        // FitAllRows and FitAllColumns measure every cell with no clamp; the reference is that
        // result clamped to 16 and 230.
        g.FitAllRows();
        g.FitAllColumns();
        for (int r = 0; r < g.GetRowCount(); ++r) {
            EXPECT_EQ(heights[size_t(r)], std::min(g.RowPixels(r), 16)) << "row " << r;
        }
        for (int c = 0; c < g.GetColumnCount(); ++c)
            EXPECT_EQ(widths[size_t(c)], std::min(g.ColumnPixels(c), 230)) << "column " << c;
        // The record-number column stays narrow, while the title column, which holds 400 m's, hits
        // the 230 clamp.
        EXPECT_LT(widths[0], 230);
        EXPECT_EQ(widths[1], 230);
    });
    RunProgram();
}

}  // namespace

namespace {

// Rows are replaced with the grid's scroll bars and repaints held back; the
// bars must still end as the rows want them.
TEST_F(DiaryE2E, AfterEveryRefillTheScrollBarsFitTheRows) {
    CDiaryRecordList records;
    for (int i = 0; i < 80; ++i) records.push_back(Record(i, i, u"Rain", u"on Schedule", u"t", u"", u""));
    WriteRecords(records);
    // The scroll bars are settled if UpdateScrollBars changes neither range nor page, and
    // redrawing was turned back on after the refill.
    auto barsAreSettled = [&](const char* when) {
        SCOPED_TRACE(when);
        CDiaryGrid& g = Grid();
        SCROLLINFO before{}, after{};
        before.cbSize = after.cbSize = sizeof(SCROLLINFO);
        g.GetScrollInfo(SB_VERT, &before);
        // With 80 rows the range (nMax + 1) exceeds the page, so the vertical bar is needed.
        EXPECT_GT(before.nMax + 1, int(before.nPage)) << "80 rows need a scroll bar";
        g.UpdateScrollBars();
        g.GetScrollInfo(SB_VERT, &after);
        EXPECT_EQ(before.nMax, after.nMax);
        EXPECT_EQ(before.nPage, after.nPage);
        EXPECT_TRUE(g.redrawEnabled);
    };
    Then([&] {
        barsAreSettled("after the load");
        ClickDiaryButton(CWorkDiary::IDC_SHOWALL);
    });
    Then([&] { barsAreSettled("after Show All"); });
    RunProgram();
}

}  // namespace
