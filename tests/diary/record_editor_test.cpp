// The record editor on the virtual screen: a new record's presets, a changed
// record given back unchanged, the keys, the ways out, the template.
#include "diary_dialog_fixture.h"

#include "diary/diaryrecorddlg.h"
#include "platform/base/timefmt.h"
#include "platform/controls/datetimectrl.h"
#include "platform/controls/edit.h"

namespace {

// A fixture with nothing of its own: each test uses DiaryDialogTest's virtual screen and its
// helpers, such as RunModal, ItemRect, ClickItem, Focus, Dlu and TabWalk.
class RecordEditor : public DiaryDialogTest {};

// Item IDs of the record dialog's controls, given to GetDlgItem, GetDlgItemText, Focus and
// ClickItem; TemplatePlacesStylesAndTabOrder ties each one to its place and style in the template.
constexpr int kStart = 1072, kExpire = 1076, kWeather = 1073, kState = 1077;
constexpr int kTitle = 1011, kContent = 1009, kRemark = 1010, kCloseBox = 1064;

// 2004-06-01 09:30:07 in the test's zone, an hour east of UTC.
constexpr std::int32_t kJune1 = 1086078607;

// A filled-in record to edit. Expiry is 3 h 59 s after start, the content has a CRLF line break,
// the remark is not plain ASCII, and the weather and state words are in the lists. It is returned
// by value, so each test can copy it and later compare against it with SameFields.
CDiaryRecordDlg SampleRecord() {
    CDiaryRecordDlg r;
    r.m_timeStart = kJune1;
    r.m_timeExpire = kJune1 + 3 * 3600 + 59;
    r.m_strContent = u"first line\r\nsecond line";
    r.m_strRemark = u"bring the \u00fcber plan";
    r.m_strWeather = u"Rain";
    r.m_strState = u"Cancellation";
    r.m_strTitle = u"team meeting";
    return r;
}

// Yields null if the item is not a date-time picker; callers use the result unchecked, so id must
// be kStart or kExpire.
CDateTimeCtrl* Picker(CDialog& dlg, int id) { return dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(id)); }

// The new record is left untouched and closed with Enter, so every member afterwards holds the
// dialog's preset. DiaryNow is read before and after RunModal to bracket the start preset, which
// is taken from the clock while the dialog runs.
TEST_F(RecordEditor, ANewRecordStartsNowEndsADayLaterWithTheFirstWords) {
    CDiaryRecordDlg dlg;
    ASSERT_TRUE(dlg.m_bNewRecord);
    std::int32_t before = DiaryNow();
    CString windowText, painted, weather, state;
    std::int64_t shownStart = 0, shownExpire = 0;
    CRect closeBox, client, window;
    // Everything is read inside one Step, while the modal loop runs and the controls exist; after
    // RunModal returns the window is gone (see the m_hWnd check at the end).
    screen.Step([&] {
        windowText = dlg.GetWindowText();
        painted = dlg.PaintedTitle();
        weather = dlg.GetDlgItemText(kWeather);
        state = dlg.GetDlgItemText(kState);
        shownStart = Picker(dlg, kStart)->GetTime();
        shownExpire = Picker(dlg, kExpire)->GetTime();
        closeBox = ItemRect(dlg, kCloseBox);
        dlg.GetClientRect(&client);
        dlg.GetWindowRect(&window);
        screen.Key(VK_RETURN);
    });
    // Enter with no field focused counts as OK.
    ASSERT_EQ(RunModal(dlg), IDOK);
    std::int32_t after = DiaryNow();

    EXPECT_EQ(windowText, u"Write Diary");
    EXPECT_EQ(painted, u"New Diary");
    EXPECT_EQ(weather, u"Sunny");
    EXPECT_EQ(state, u"on Schedule");
    EXPECT_GE(shownStart, before);
    EXPECT_LE(shownStart, after);
    // The expiry preset is exactly one day on: a start of 1000 would show 87400.
    EXPECT_EQ(shownExpire, shownStart + 86400);
    // The close box is a 25 by 21 pixel rectangle flush with the client area's top-right corner.
    EXPECT_EQ(closeBox, CRect(client.Width() - 25, 0, client.Width(), 21));
    // The window is centred on (640, 512), within one pixel to allow for rounding.
    EXPECT_NEAR(window.CenterPoint().x, 640, 1);
    EXPECT_NEAR(window.CenterPoint().y, 512, 1);

    // OK copies the values shown in the pickers and lists back into the members.
    EXPECT_EQ(dlg.m_timeStart, shownStart);
    EXPECT_EQ(dlg.m_timeExpire, shownExpire);
    EXPECT_EQ(dlg.m_strWeather, u"Sunny");
    EXPECT_EQ(dlg.m_strState, u"on Schedule");
    EXPECT_EQ(dlg.m_strTitle, u"") << "an empty title is accepted";
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(RecordEditor, ModifyShowsTheRecordAndOkWithoutChangesGivesItBack) {
    const CDiaryRecordDlg original = SampleRecord();
    CDiaryRecordDlg dlg;
    // Copy-assign the sample, then clear m_bNewRecord so the stored values are shown instead of
    // the new-record presets.
    dlg = original;
    dlg.m_bNewRecord = false;
    CString painted, windowText, startText, weather, state, content;
    screen.Step([&] {
        painted = dlg.PaintedTitle();
        windowText = dlg.GetWindowText();
        // Picker format: 24-hour time with seconds, full weekday, short month, day and year.
        startText = Picker(dlg, kStart)->GetDisplayText();
        weather = dlg.GetDlgItemText(kWeather);
        state = dlg.GetDlgItemText(kState);
        content = dlg.GetDlgItemText(kContent);
        ClickItem(dlg, IDOK);
    });
    ASSERT_EQ(RunModal(dlg), IDOK);
    EXPECT_EQ(painted, u"Modify Diary");
    EXPECT_EQ(windowText, u"Write Diary");
    EXPECT_EQ(startText, u"09:30:07 Tuesday Jun 01, 2004") << "local time, to the second";
    EXPECT_EQ(weather, u"Rain");
    EXPECT_EQ(state, u"Cancellation");
    EXPECT_EQ(content, u"first line\r\nsecond line");
    // With no edits, OK must give back every stored field, including the CRLF content and the
    // non-ASCII remark.
    EXPECT_TRUE(dlg.SameFields(original));

    // The same object runs again (its controls are made afresh).
    screen.Step([&] { ClickItem(dlg, IDOK); });
    // A second run rebuilds the controls from the members; the fields must survive that round trip
    // too.
    ASSERT_EQ(RunModal(dlg), IDOK);
    EXPECT_TRUE(dlg.SameFields(original));
}

// A weather or state that is not one of the words: the first item is shown,
// and OK takes what is shown.
TEST_F(RecordEditor, ListsShowTheFirstItemForAnUnknownWord) {
    // One stored word goes into both weather and state. "storm" matches "Storm" regardless of
    // letter case, "Hail" matches neither list, and "BEHIND schedule" matches only a state. Where
    // nothing matches, the first item is shown and kept.
    struct Case {
        const char16_t* stored;
        const char16_t* weatherAfterOk;
        const char16_t* stateAfterOk;
    } cases[] = {
        {u"", u"Sunny", u"on Schedule"},
        {u"Hail", u"Sunny", u"on Schedule"},
        {u"storm", u"Storm", u"on Schedule"},
        {u"BEHIND schedule", u"Sunny", u"behind Schedule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.stored));
        CDiaryRecordDlg dlg;
        dlg.m_bNewRecord = false;
        dlg.m_strWeather = dlg.m_strState = c.stored;
        screen.Step([&] { screen.Key(VK_RETURN); });
        ASSERT_EQ(RunModal(dlg), IDOK);
        EXPECT_EQ(dlg.m_strWeather, c.weatherAfterOk);
        EXPECT_EQ(dlg.m_strState, c.stateAfterOk);
    }
}

TEST_F(RecordEditor, EnterMakesANewLineInContentAndIsOkElsewhere) {
    // The member pointer lets one loop read back whichever field the case typed into.
    struct Case {
        int field;
        CString CDiaryRecordDlg::*member;
        bool endsTheDialog;
        const char16_t* result;
    } cases[] = {
        {kContent, &CDiaryRecordDlg::m_strContent, false, u"one\r\ntwo"},
        {kTitle, &CDiaryRecordDlg::m_strTitle, true, u"one"},
        {kRemark, &CDiaryRecordDlg::m_strRemark, true, u"one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        CDiaryRecordDlg dlg;
        bool openAfterEnter = false;
        // After Enter, "two" is typed too. In Content it lands on the new line; in Title or Remark
        // the dialog has already closed, so it reaches no field.
        screen.Step([&] {
            Focus(dlg, c.field);
            screen.Type(u"one");
            screen.Key(VK_RETURN);
            screen.Type(u"two");
        });
        // A separate step checks whether Enter ended the dialog; if the dialog is still open, OK
        // is clicked here so RunModal can return.
        screen.Step([&] {
            openAfterEnter = dlg.m_hWnd != nullptr;
            if (openAfterEnter) ClickItem(dlg, IDOK);
        });
        ASSERT_EQ(RunModal(dlg), IDOK);
        EXPECT_EQ(openAfterEnter, !c.endsTheDialog);
        EXPECT_EQ(dlg.*c.member, c.result);
    }
}

TEST_F(RecordEditor, CancelEscAndTheCloseBoxLeaveTheRecordAlone) {
    struct Case {
        const char* name;
        std::function<void(RecordEditor&, CDiaryRecordDlg&)> leave;
    } cases[] = {
        {"Cancel", [](RecordEditor& t, CDiaryRecordDlg& d) { t.ClickItem(d, IDCANCEL); }},
        {"Esc", [](RecordEditor& t, CDiaryRecordDlg&) { t.screen.Key(VK_ESCAPE); }},
        {"close box", [](RecordEditor& t, CDiaryRecordDlg& d) { t.ClickItem(d, kCloseBox); }},
    };
    const CDiaryRecordDlg original = SampleRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy of the sample, so one case's edits cannot reach the
        // next.
        CDiaryRecordDlg dlg(original);
        dlg.m_bNewRecord = false;
        // One step per focus move, so the keys reach the control meant.
        CString shownTitle, shownWeather;
        std::int64_t shownStart = 0;
        screen.Step([&] {
            Focus(dlg, kTitle);
            screen.Type(u"changed");
        });
        // Down moves the weather list one item on, from Rain to Shower.
        screen.Step([&] {
            Focus(dlg, kWeather);
            screen.Key(VK_DOWN);
        });
        // Up in the start picker with its first field focused adds one hour: kJune1 + 3600.
        screen.Step([&] {
            Focus(dlg, kStart);
            screen.Key(VK_UP);
        });
        screen.Step([&] {
            shownTitle = dlg.GetDlgItemText(kTitle);
            shownWeather = dlg.GetDlgItemText(kWeather);
            shownStart = Picker(dlg, kStart)->GetTime();
        });
        // Each way out must return IDCANCEL and leave all members as they were, although the
        // controls showed the three edits.
        screen.Step([&] { c.leave(*this, dlg); });
        EXPECT_EQ(RunModal(dlg), IDCANCEL);
        EXPECT_EQ(shownTitle, u"changed");
        EXPECT_EQ(shownWeather, u"Shower");
        EXPECT_EQ(shownStart, kJune1 + 3600);
        EXPECT_TRUE(dlg.SameFields(original));
    }
}

// Seconds typed into a picker are stored; an expiring time before the
// starting time is taken as it stands.
TEST_F(RecordEditor, TimesAreTakenAsEnteredToTheSecond) {
    CDiaryRecordDlg dlg = SampleRecord();
    dlg.m_bNewRecord = false;
    // Home goes to the picker's first field and two Rights go to the seconds; End goes to the year
    // and Down lowers it by one. Enter then accepts.
    screen.Step([&] {
        Focus(dlg, kExpire);
        screen.Key(VK_HOME);
        screen.Key(VK_RIGHT);
        screen.Key(VK_RIGHT);   // the seconds
        screen.Type(u"42");
        screen.Key(VK_END);     // the year
        screen.Key(VK_DOWN);
        screen.Key(VK_RETURN);
    });
    ASSERT_EQ(RunModal(dlg), IDOK);
    // Expected value: the sample expiry in local time with second 42 and the year one lower, e.g.
    // 2004 becomes 2003. That makes expiry earlier than start, and it is still stored.
    CivilTime want = ToLocalCivil(SampleRecord().m_timeExpire);
    want.second = 42;
    want.year -= 1;
    EXPECT_EQ(dlg.m_timeExpire, FromLocalCivil(want));
    EXPECT_LT(dlg.m_timeExpire, dlg.m_timeStart);
    EXPECT_EQ(dlg.m_timeStart, kJune1);
}

TEST_F(RecordEditor, TemplatePlacesStylesAndTabOrder) {
    CDiaryRecordDlg dlg;
    // Created modeless, so the template can be checked without a modal loop; RunUntilIdle lets the
    // creation messages settle.
    ASSERT_TRUE(dlg.Create(CDiaryRecordDlg::IDD));
    screen.RunUntilIdle();
    // Of these four bits only WS_POPUP is set: no caption, sizing frame or system menu.
    EXPECT_EQ(dlg.GetStyle() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), WS_POPUP);
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_APPWINDOW);

    struct Place {
        int id, x, y, cx, cy;
        DWORD style;
    } places[] = {
        {kStart, 78, 27, 145, 15, DTS_UPDOWN | DTS_RIGHTALIGN},
        {kExpire, 78, 48, 145, 15, DTS_UPDOWN | DTS_RIGHTALIGN},
        {kTitle, 7, 87, 378, 14, 0},
        {kContent, 7, 118, 378, 149, ES_MULTILINE | ES_WANTRETURN | WS_VSCROLL},
        {kRemark, 7, 288, 378, 34, ES_MULTILINE | WS_VSCROLL},
        {IDOK, 131, 333, 36, 14, BS_OWNERDRAW},
        {IDCANCEL, 232, 333, 36, 14, BS_OWNERDRAW},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        // Positions are given in dialog units and converted by Dlu, so the check holds whatever
        // the dialog font.
        EXPECT_EQ(ItemRect(dlg, p.id), Dlu(dlg, p.x, p.y, p.cx, p.cy));
        // The mask test requires every listed style bit; other bits may also be set.
        EXPECT_EQ(dlg.GetDlgItem(p.id)->GetStyle() & p.style, p.style);
    }
    EXPECT_FALSE(dlg.GetDlgItem(kRemark)->GetStyle() & ES_WANTRETURN) << "Enter in Remark is OK";
    EXPECT_FALSE(dlg.GetDlgItem(kTitle)->GetStyle() & (ES_AUTOHSCROLL | ES_MULTILINE));
    for (int id : {kWeather, kState}) {
        CRect r = ItemRect(dlg, id);
        // Only the top-left corner of the drop lists is checked.
        EXPECT_EQ(r.TopLeft(), Dlu(dlg, 270, id == kWeather ? 27 : 48, 92, 14).TopLeft());
        EXPECT_EQ(dlg.GetDlgItem(id)->GetStyle() & (CBS_DROPDOWNLIST | CBS_SORT), CBS_DROPDOWNLIST);
    }

    // The title box takes no more than it can show.
    Focus(dlg, kTitle);
    // Without ES_AUTOHSCROLL the box stops taking keys once full, so 200 W's leave more than 10
    // but fewer than 200.
    screen.Type(CString(200, u'W'));
    CString title = dlg.GetDlgItemText(kTitle);
    EXPECT_GT(title.size(), 10u);
    EXPECT_LT(title.size(), 200u);

    // Ten Tabs from Start visit all ten stops once and end back on Start.
    EXPECT_EQ(TabWalk(dlg, kStart, 10), (std::vector<int>{IDOK, IDCANCEL, kContent, kRemark, kWeather, kExpire,
                                                           kState, kCloseBox, kTitle, kStart}));
    // A modeless dialog must be destroyed by hand.
    dlg.DestroyWindow();
}

TEST_F(RecordEditor, DraggingTheSurfaceMovesTheDialog) {
    CDiaryRecordDlg dlg;
    CRect before, after, afterEditDrag;
    screen.Step([&] {
        dlg.GetWindowRect(&before);
        // The "Title" label lets the press through to the dialog.
        CPoint label = before.TopLeft() + Dlu(dlg, 20, 78, 1, 1).TopLeft();
        screen.Drag(label, label + CPoint(40, 30));
    });
    screen.Step([&] {
        dlg.GetWindowRect(&after);
        // A drag that starts inside the Content edit must leave the window where the first drag
        // put it.
        CPoint edit = CentreOf(dlg.GetDlgItem(kContent));
        screen.Drag(edit, edit + CPoint(40, 30));
    });
    screen.Step([&] {
        dlg.GetWindowRect(&afterEditDrag);
        screen.Key(VK_ESCAPE);
    });
    EXPECT_EQ(RunModal(dlg), IDCANCEL);
    EXPECT_EQ(after.TopLeft(), before.TopLeft() + CPoint(40, 30));
    EXPECT_EQ(afterEditDrag, after) << "a press in a control does not move the dialog";
}

}  // namespace
