// New, Modify, Delete and Select end to end: the user clicks and types, the
// test checks the grid and the bytes of Diary.tmp.
#include <sys/stat.h>

#include <ctime>

#include "diary/diaryfile.h"
#include "tests/e2e/e2e_fixture.h"

using diarytest::Record;

namespace {

// Control ids of the record editor and the filter dialog. Both dialogs have an edit with id
// kTitle.
enum { kStart = 1072, kExpire = 1076, kWeather = 1073, kState = 1077, kTitle = 1011, kContent = 1009 };

// A changed inode shows the file was replaced. A failed stat gives 0.
ino_t InodeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The records start an hour apart from 1086078600, and each expires 86400 seconds after it starts.
// Titles cycle every five, so records 2 and 4 hold "meeting" for the Select tests.
CDiaryRecordList Numbered(int n) {
    CDiaryRecordList list;
    const char16_t* titles[] = {u"one", u"two meeting", u"three", u"four meeting", u"five"};
    for (int i = 0; i < n; ++i)
        list.push_back(Record(1086078600 + 3600 * i, 1086165000 + 3600 * i, u"Rain", u"on Schedule", titles[i % 5],
                              u"content " + ToU16(i + 1), u""));
    return list;
}

CDiaryRecordList Loaded(const std::string& bytes) {
    CDiaryRecordList list;
    // Every file the program saves must decode without being marked damaged.
    EXPECT_FALSE(DecodeDiary(bytes, list).damaged);
    return list;
}

class Commands : public DiaryE2E {
public:
    // Null whenever the active window is anything other than the record editor, such as the main
    // window or a message box.
    CDiaryRecordDlg* Editor() { return dynamic_cast<CDiaryRecordDlg*>(Active()); }
    void ClickIn(int id) { ClickControl(Active(), id); }
    // Joins column 1 with a '|' after each title, for example "two meeting|one|" for two records
    // shown newest first.
    std::u16string Titles() {
        std::u16string all;
        for (const std::u16string& t : ColumnTexts(1)) all += t + u"|";
        return all;
    }
};

TEST_F(Commands, NewOnAnEmptyDiaryGivesRecordOneWithTheEditorsDefaults) {
    std::int64_t before = 0, after = 0;
    Then([&] {
        // The time is taken just before the click and again after the editor closes. The new
        // record's start must lie between the two.
        before = std::time(nullptr);
        ClickDiaryButton(CWorkDiary::IDC_NEW);
    });
    Then([&] {
        CDiaryRecordDlg* ed = Editor();
        ASSERT_NE(ed, nullptr);
        EXPECT_TRUE(ed->m_bNewRecord);
        EXPECT_EQ(ed->PaintedTitle(), u"New Diary");
        EXPECT_EQ(ed->GetWindowText(), u"Write Diary");
        EXPECT_EQ(ed->GetDlgItemText(kWeather), u"Sunny");
        EXPECT_EQ(ed->GetDlgItemText(kState), u"on Schedule");
        ClickIn(kTitle);
        screen.Type(u"Team meeting");
        screen.Key(VK_RETURN);   // Enter in Title is OK
    });
    Then([&] {
        after = std::time(nullptr);
        EXPECT_EQ(Active(), &Diary());
        EXPECT_EQ(ColumnTexts(0), std::vector<std::u16string>{u"1"});
        EXPECT_EQ(Titles(), u"Team meeting|");
    });
    RunProgram();
    const CDiaryRecordList saved = Loaded(Bytes("Diary.tmp"));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_GE(saved[0].m_timeStart, before);
    EXPECT_LE(saved[0].m_timeStart, after);
    // A new record expires one day after it starts.
    EXPECT_EQ(saved[0].m_timeExpire, saved[0].m_timeStart + 86400);
    EXPECT_EQ(saved[0].m_strWeather, u"Sunny");
    EXPECT_EQ(saved[0].m_strState, u"on Schedule");
    EXPECT_EQ(saved[0].m_strTitle, u"Team meeting");
}

TEST_F(Commands, EnterInContentMakesANewLineAndTheNewRecordGoesOnTop) {
    WriteRecords(Numbered(2));
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_NEW); });
    Then([&] {
        ClickIn(kContent);
        screen.Type(u"first");
        screen.Key(VK_RETURN);
        screen.Type(u"second");
    });
    Then([&] {
        ASSERT_NE(Editor(), nullptr) << "Enter in Content did not end the editor";
        ClickIn(IDOK);
    });
    Then([&] {
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"3", u"2", u"1"}));
        // The grid row keeps one line's height even though the content now has two lines.
        EXPECT_EQ(Grid().RowPixels(1), 16) << "the extra line is cut off";
    });
    RunProgram();
    const CDiaryRecordList saved = Loaded(Bytes("Diary.tmp"));
    ASSERT_EQ(saved.size(), 3u);
    // The new record is last in the file although the grid shows it on top. Enter in Content
    // stored "\r\n".
    EXPECT_EQ(saved[2].m_strContent, u"first\r\nsecond");
}

TEST_F(Commands, ModifyByDoubleClickOrButtonEditsTheRecordOfTheRowInAnyOrder) {
    const CDiaryRecordList records = Numbered(3);
    WriteRecords(records);
    Then([&] { DoubleClickCell(2, 1); });   // rows 3, 2, 1: row 2 holds record 2
    Then([&] {
        CDiaryRecordDlg* ed = Editor();
        ASSERT_NE(ed, nullptr) << "the double click opened no editor";
        EXPECT_FALSE(ed->m_bNewRecord);
        EXPECT_EQ(ed->PaintedTitle(), u"Modify Diary");
        EXPECT_EQ(ed->GetDlgItemText(kTitle), u"two meeting");
        EXPECT_EQ(ed->GetDlgItemText(kWeather), u"Rain");
        ClickIn(IDOK);   // no change
    });
    Then([&] {
        EXPECT_EQ(Loaded(Bytes("Diary.tmp")).size(), 3u);
        EXPECT_EQ(Bytes("Diary.tmp"), diarytest::Encoded(records)) << "OK without a change keeps the seven values";
        ClickDiaryButton(CWorkDiary::IDC_SHOWALL);   // 1, 2, 3
    });
    // After Show All the rows are in ascending order, so row 3 is record 3.
    Then([&] { ClickCell(3, 0); });                  // record 3
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_MODIFY); });
    Then([&] {
        ASSERT_NE(Editor(), nullptr);
        EXPECT_EQ(Editor()->GetDlgItemText(kTitle), u"three");
        ClickIn(kTitle);
        screen.Key(VK_END);
        screen.Type(u" changed");
        ClickIn(IDOK);
    });
    Then([&] { EXPECT_EQ(Titles(), u"three changed|two meeting|one|") << "newest first again after a change"; });
    RunProgram();
    const CDiaryRecordList saved = Loaded(Bytes("Diary.tmp"));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].m_strTitle, u"three changed");
    // The records that were not edited keep every field.
    EXPECT_TRUE(saved[0].SameFields(records[0]));
    EXPECT_TRUE(saved[1].SameFields(records[1]));
}

TEST_F(Commands, CancelEscAndTheCloseBoxChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(Commands&)> leave;
    } cases[] = {
        {"Cancel", [](Commands& t) { t.ClickIn(IDCANCEL); }},
        {"Esc", [](Commands& t) { t.screen.Key(VK_ESCAPE); }},
        {"close box", [](Commands& t) { t.ClickIn(1064); }},
    };
    // Each case rewrites the same two records and runs the program again, so every case starts
    // from the same file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecords(Numbered(2));
        ino_t afterLoad = 0;
        Then([&] {
            // The inode is taken once the program has loaded the file. An unchanged inode after
            // RunProgram means neither editor caused a save.
            afterLoad = InodeOf(Path("Diary.tmp"));
            DoubleClickCell(1, 1);
        });
        Then([&] {
            ASSERT_NE(Editor(), nullptr);
            ClickIn(kTitle);
            screen.Type(u"lost");
        });
        // The same way of leaving is used on a Modify editor and then on a New editor.
        Then([&] { c.leave(*this); });
        Then([&] {
            EXPECT_EQ(Active(), &Diary());
            EXPECT_EQ(Titles(), u"two meeting|one|");
            ClickDiaryButton(CWorkDiary::IDC_NEW);
        });
        Then([&] { c.leave(*this); });
        Then([&] {
            EXPECT_EQ(Titles(), u"two meeting|one|");
            ClickDiaryButton(CWorkDiary::IDC_CLOSE);
        });
        RunProgram();
        EXPECT_EQ(InodeOf(Path("Diary.tmp")), afterLoad) << "nothing was written";
    }
}

TEST_F(Commands, ModifyAfterAClickOnTheHeaderSaysErrorAndOnTheEmptyRowDoesNothing) {
    WriteRecords(Numbered(2));
    std::vector<CString> captions;
    // GetRowCount() - 1 is the empty last row, which has no record.
    Then([&] { ClickCell(Grid().GetRowCount() - 1, 1); });   // the empty last row
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_MODIFY); });
    Then([&] {
        EXPECT_EQ(Active(), &Diary()) << "no editor, no message";
        ClickCell(0, 1);   // a heading: it sorts, and leaves row 0 as the last clicked
    });
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_MODIFY); });
    Then([&] {
        // A message box is now active instead of the main window.
        ASSERT_NE(Active(), &Diary());
        captions.push_back(BoxCaption(Active()));
        // Enter dismisses the box so the program can run on to its end.
        screen.Key(VK_RETURN);
    });
    RunProgram();
    // Exactly one message box appeared, and it was captioned Error.
    EXPECT_EQ(captions, std::vector<CString>{u"Error"});
}

TEST_F(Commands, DeletingTheRowsOfRecordsTwoAndFourOfFiveRenumbersTheRest) {
    const CDiaryRecordList records = Numbered(5);
    WriteRecords(records);
    Then([&] { ClickCell(2, 1); });   // rows 5, 4, 3, 2, 1: record 4
    Then([&] {
        // Holding Ctrl adds the second row to the selection rather than replacing it.
        screen.KeyDown(VK_CONTROL);
        ClickCell(4, 1);              // record 2
        screen.KeyUp(VK_CONTROL);
    });
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_DELETE); });
    Then([&] {
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"3", u"2", u"1"}));
        EXPECT_EQ(Titles(), u"five|three|one|");
        // Every row from the heading down to the last record keeps the 16-pixel height after the
        // deletion.
        for (int r = 0; r < Grid().GetRowCount() - 1; ++r) EXPECT_EQ(Grid().RowPixels(r), 16);
    });
    RunProgram();
    // Records 1, 3 and 5 remain, in their stored order.
    EXPECT_EQ(Bytes("Diary.tmp"), diarytest::Encoded({records[0], records[2], records[4]}));
}

TEST_F(Commands, SelectShowsMatchesOldestFirstWithTheirNumbersAndDeleteThereRemovesTheShownRecord) {
    const CDiaryRecordList records = Numbered(5);
    WriteRecords(records);
    Then([&] { ClickDiaryButton(CWorkDiary::IDC_SELECT); });
    Then([&] {
        CWnd* filter = Active();
        ASSERT_NE(filter, &Diary());
        EXPECT_EQ(filter->GetWindowText(), u"Select Diary");
        ClickIn(1086);   // the Title box
        ClickIn(kTitle);
        screen.Type(u"meeting");
        ClickIn(IDOK);
    });
    Then([&] {
        // The filtered view lists the matches oldest first and keeps their original numbers, 2 and
        // 4.
        EXPECT_EQ(ColumnTexts(0), (std::vector<std::u16string>{u"2", u"4"}));
        EXPECT_EQ(Bytes("Diary.tmp"), diarytest::Encoded(records)) << "a filter writes nothing";
        ClickCell(2, 1);   // record 4, in the second row
        ClickDiaryButton(CWorkDiary::IDC_DELETE);
    });
    Then([&] {
        EXPECT_EQ(Titles(), u"five|three|two meeting|one|") << "all records again, newest first";
        ClickDiaryButton(CWorkDiary::IDC_SELECT);
    });
    Then([&] {
        EXPECT_EQ(Active()->GetDlgItem(kTitle)->GetWindowText(), u"meeting") << "the last settings are kept";
        ClickIn(IDCANCEL);
    });
    Then([&] { EXPECT_EQ(Titles(), u"five|three|two meeting|one|") << "Cancel filters nothing"; });
    RunProgram();
    // Only record 4, deleted from the filtered view, is gone from the file.
    EXPECT_EQ(Bytes("Diary.tmp"), diarytest::Encoded({records[0], records[1], records[2], records[4]}));
}

}  // namespace

namespace {

TEST_F(Commands, SelectCriteriaAtTheirBoundaries) {
    CDiaryRecordList records = Numbered(5);
    // Record 5's state and the sixth record's state differ only in letter case. The sixth record
    // starts in the same second as record 3 and has an empty title.
    records[4].m_strState = u"Ahead of schedule";
    records.push_back(Record(1086078600 + 7200, 1086165000, u"Rain", u"ahead of Schedule", u"", u"", u""));
    WriteRecords(records);
    struct Case {
        const char* name;
        std::function<void(CDiaryFilterDlg&)> settings;   // the stored settings the dialog opens with
        const char16_t* typedTitle;                       // typed into the ticked Title box, or null
        std::vector<std::u16string> shown;
    } cases[] = {
        {"title, case counts", nullptr, u"Meeting", {}},
        {"title as typed", nullptr, u"meeting", {u"2", u"4"}},
        {"empty title text hides the empty titles", nullptr, u"", {u"1", u"2", u"3", u"4", u"5"}},
        {"From equal to To takes that second",
         [](CDiaryFilterDlg& f) {
             // From and To name the same second. Records 3 and 6 both start then, so both ends of
             // the range are inclusive.
             f.m_bStartTime = TRUE;
             f.m_timeStartFrom = f.m_timeStartTo = 1086078600 + 7200;
         },
         nullptr, {u"3", u"6"}},
        {"a state differing in case does not match",
         [](CDiaryFilterDlg& f) {
             f.m_bState = TRUE;
             // Only record 6 matches exactly. Record 5's state differs only in case and is left
             // out.
             f.m_strState = u"ahead of Schedule";
         },
         nullptr, {u"6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Then([&] {
            // Each case resets the stored filter to a fresh dialog seeded with the current From
            // time, then applies its own settings before Select opens the dialog.
            CDiaryFilterDlg fresh;
            fresh.SetInitialTimes(Diary().m_filter.m_timeStartFrom);
            Diary().m_filter = fresh;
            if (c.settings) c.settings(Diary().m_filter);
            ClickDiaryButton(CWorkDiary::IDC_SELECT);
        });
        Then([&] {
            if (c.typedTitle) {
                ClickIn(1086);
                ClickIn(kTitle);
                screen.Type(c.typedTitle);
            }
            ClickIn(IDOK);
        });
        Then([&] {
            EXPECT_EQ(ColumnTexts(0), c.shown);
            // Closing ends this run, so the next case's RunProgram starts the program afresh.
            ClickDiaryButton(CWorkDiary::IDC_CLOSE);
        });
        RunProgram();
    }
}

}  // namespace
