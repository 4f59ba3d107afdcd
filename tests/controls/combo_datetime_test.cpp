// The drop-down list and the date-time picker driven on the virtual screen.
#include "controls_fixture.h"

#include "platform/base/timefmt.h"

namespace {

class Lists : public ControlsTest {
protected:
    // Each test adds its controls to this template and then creates the dialog once, so controls
    // must be added before Open or SetUp creates it.
    DialogTemplate t = BaseTemplate(240, 200);
    TestDialog dlg{&t};

    // Adds the drop-down list as id 5 and a tabbable edit as id 6, creates the dialog and runs the
    // screen until idle so layout and painting are done. It returns null if item 5 is not a
    // CComboBox. Call it once per test, because a second call would add the controls again to the
    // same template. The cy value becomes the dropped height, not the field's height.
    CComboBox* Open(std::vector<CString> items, int cy = 100) {
        auto& c = t.Add(WC_COMBOBOX, 5, u"", WS_TABSTOP | CBS_DROPDOWNLIST, 10, 10, 90, cy);
        c.items = std::move(items);
        t.Add(WC_EDIT, 6, u"", WS_TABSTOP | WS_BORDER, 120, 10, 60, 14);
        EXPECT_TRUE(dlg.CreateIndirect(t));
        screen.RunUntilIdle();
        return dynamic_cast<CComboBox*>(dlg.GetDlgItem(5));
    }
    // Tests that destroy the dialog themselves, or whose creation failed, leave m_hWnd empty, so
    // nothing is destroyed twice.
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    // Screen point of item i in the dropped list.
    CPoint ItemPoint(CComboBox* c, int i) {
        CRect wr;
        c->GetWindowRect(&wr);
        int ih = c->GetItemHeight();
        // The list's top edge is the field's bottom, and the list has a one-pixel border. Item i
        // therefore starts at bottom + 1 + i * ih, and ih / 2 aims at its middle. For example,
        // with wr.bottom 100 and ih 16, item 2 is at y 100 + 1 + 32 + 8 = 141.
        return CPoint(wr.left + 10, wr.bottom + 1 + i * ih + ih / 2);
    }
    CString Selected(CComboBox* c) {
        CString s;
        c->GetLBText(c->GetCurSel(), s);
        return s;
    }
};

// The order matters to the tests: Fine is index 1 and Shower is index 3. Two items start with S
// and one with C, so typed letters have something to cycle through.
const std::vector<CString> kWeather = {u"Sunny", u"Fine", u"Cloudy", u"Shower", u"Storm"};

TEST_F(Lists, ClickOpensTheListAndAClickOnAnItemChoosesIt) {
    CComboBox* c = Open(kWeather);
    ASSERT_NE(c, nullptr);
    c->SetCurSel(0);
    CRect wr;
    c->GetWindowRect(&wr);
    // The field is one item plus 6 pixels of frame, whatever cy was in the template.
    EXPECT_EQ(wr.Height(), c->GetItemHeight() + 6) << "the field is one item high, not the template's height";
    ClickOn(c);
    EXPECT_TRUE(c->GetDroppedState());
    HWND list = WindowFromPoint(ItemPoint(c, 2));
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, dlg.m_hWnd) << "the list is a window of its own over the dialog";
    CRect lr;
    ::GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, wr.bottom);
    // Five items plus the top and bottom border pixels; the 100 dialog units of dropped height
    // leave room for all of them.
    EXPECT_EQ(lr.Height(), 5 * c->GetItemHeight() + 2) << "all five items fit in the dropped height";
    screen.Move(ItemPoint(c, 3));
    EXPECT_EQ(c->GetHotItem(), 3) << "the item under the pointer is highlighted";
    screen.Click(ItemPoint(c, 3).x, ItemPoint(c, 3).y);
    EXPECT_FALSE(c->GetDroppedState());
    EXPECT_FALSE(::IsWindow(list));
    EXPECT_EQ(Selected(c), u"Shower");
    // Count tallies the notifications the dialog got from id 5; choosing an item sends exactly
    // one.
    EXPECT_EQ(dlg.Count(5, CBN_SELCHANGE), 1);
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // Press on the field, drag to an item, release: chosen too.
    CPoint field = CenterOf(c);
    // Pressing on the field opens the list, and releasing over item 1 chooses it in one gesture.
    screen.Drag(field, ItemPoint(c, 1));
    EXPECT_EQ(Selected(c), u"Fine");
    // A press outside closes without a change.
    ClickOn(c);
    ASSERT_TRUE(c->GetDroppedState());
    // This point lies 150 pixels right of the field, clear of both the field and the list.
    screen.Click(wr.right + 150, wr.top);
    EXPECT_FALSE(c->GetDroppedState());
    EXPECT_EQ(Selected(c), u"Fine");
    // Still 2: the drag added one change, and closing the list without a choice added none.
    EXPECT_EQ(dlg.Count(5, CBN_SELCHANGE), 2);
}

TEST_F(Lists, ArrowKeysAndTypedLettersSelect) {
    CComboBox* c = Open(kWeather);
    c->SetCurSel(0);
    dlg.GotoDlgCtrl(c);
    struct Case {
        UINT vk;
        char16_t typed;
        const char16_t* want;
    } cases[] = {
        {VK_DOWN, 0, u"Fine"},     {VK_DOWN, 0, u"Cloudy"}, {VK_UP, 0, u"Fine"},     {VK_END, 0, u"Storm"},
        {VK_DOWN, 0, u"Storm"},    {VK_HOME, 0, u"Sunny"},  {'S', u's', u"Shower"},  {'S', u'S', u"Storm"},
        {'S', u's', u"Sunny"},     {'C', u'c', u"Cloudy"},  {'Z', u'z', u"Cloudy"},
    };
    // Trace from Sunny: Down, Down, Up gives Fine; End gives Storm, and Down there stays put; Home
    // gives Sunny. Then s jumps to the next item starting with S after the current one (Shower), S
    // gives Storm, and s wraps round to Sunny. c finds Cloudy, and z matches nothing, so Cloudy
    // stays.
    for (const Case& k : cases) {
        screen.Key(k.vk, k.typed);
        EXPECT_EQ(ToUtf8(Selected(c)), ToUtf8(k.want)) << "after key " << k.vk;
    }
    // The field's text follows the selection.
    EXPECT_EQ(c->GetWindowText(), u"Cloudy");
    // Opened from the keyboard: arrows move the highlight, Enter takes it, Esc does not.
    screen.Key(VK_F4);
    ASSERT_TRUE(c->GetDroppedState());
    // The list opens on Cloudy, so Down highlights Shower, and Enter takes it.
    screen.Key(VK_DOWN);
    screen.Key(VK_RETURN);
    EXPECT_FALSE(c->GetDroppedState());
    EXPECT_EQ(Selected(c), u"Shower");
    EXPECT_TRUE(dlg.IsWindowVisible()) << "Enter in an open list does not end the dialog";
    screen.Key(VK_F4);
    screen.Key(VK_UP);
    screen.Key(VK_ESCAPE);
    EXPECT_FALSE(c->GetDroppedState());
    EXPECT_EQ(Selected(c), u"Shower");
    // Neither Enter nor Esc in the open list reached the dialog's OK handling.
    EXPECT_EQ(dlg.okCalls, 0);
}

TEST_F(Lists, TheDroppedHeightComesFromTheTemplate) {
    std::vector<CString> many;
    // Thirty items are far more than 60 dialog units can show, so the list must scroll.
    for (int i = 0; i < 30; ++i) many.push_back(FromUtf8("item " + std::to_string(i)));
    CComboBox* c = Open(many, 60);
    CRect dropped;
    c->GetDroppedControlRect(&dropped);
    // The dropped rectangle is the template's 90 by 60 dialog units turned into pixels with the
    // dialog's base units.
    EXPECT_EQ(dropped.Height(), DialogUnitsToPixels(CRect(0, 0, 90, 60), dlg.GetBaseUnits()).Height());
    ClickOn(c);
    HWND list = WindowFromPoint(ItemPoint(c, 0));
    ASSERT_NE(list, nullptr);
    CRect lr, wr;
    ::GetWindowRect(list, &lr);
    c->GetWindowRect(&wr);
    EXPECT_LE(wr.Height() + lr.Height(), dropped.Height());
    // Field plus list fit inside the dropped height and fall short of it by less than one item, so
    // the list shows whole items only.
    EXPECT_GE(wr.Height() + lr.Height(), dropped.Height() - c->GetItemHeight());
    // Keys scroll the list to keep the highlight in view; the last item can be chosen.
    screen.Key(VK_END);
    screen.Key(VK_RETURN);
    EXPECT_EQ(Selected(c), u"item 29");
}

// ---------------------------------------------------------------- date-time picker

class Picker : public ControlsTest {
protected:
    DialogTemplate t = BaseTemplate(240, 120);
    TestDialog dlg{&t};
    CDateTimeCtrl* p = nullptr;
    // Quoted text is literal. The seven fields in order are hour, minutes, seconds, day name,
    // month, day and year, which are the indices 0 to 6 used below.
    static constexpr const char16_t* kFormat = u"HH':'mm':'ss dddd MMM dd', 'yyyy";

    void SetUp() override {
        // DTS_UPDOWN gives the picker spin buttons. Edit 8 is a second tab stop.
        t.Add(WC_DATETIMEPICK, 7, u"", WS_TABSTOP | DTS_UPDOWN, 10, 10, 145, 15);
        t.Add(WC_EDIT, 8, u"", WS_TABSTOP | WS_BORDER, 10, 40, 60, 14);
        ASSERT_TRUE(dlg.CreateIndirect(t));
        p = dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(7));
        ASSERT_NE(p, nullptr);
        // The format is set after creation, and the focus is then put in the picker so keys reach
        // it.
        p->SetFormat(kFormat);
        dlg.GotoDlgCtrl(p);
        screen.RunUntilIdle();
    }
    void TearDown() override {
        if (dlg.m_hWnd) dlg.DestroyWindow();
    }
    // Builds a local wall-clock time and converts it to seconds with FromLocalCivil, so
    // expectations follow the test machine's time zone.
    static std::int64_t Local(int y, int mo, int d, int h, int mi, int s) {
        CivilTime c;
        c.year = y, c.month = mo, c.day = d, c.hour = h, c.minute = mi, c.second = s;
        return FromLocalCivil(c);
    }
    // Home selects field 0, and each Right moves one field on.
    void SelectField(int f) {
        screen.Key(VK_HOME);
        for (int i = 0; i < f; ++i) screen.Key(VK_RIGHT);
    }
};

TEST_F(Picker, ShowsTheCustomFormatInLocalTime) {
    std::int64_t t0 = Local(2004, 6, 1, 9, 30, 0);
    ASSERT_TRUE(p->SetTime(t0));
    EXPECT_EQ(ToUtf8(p->GetDisplayText()), "09:30:00 Tuesday Jun 01, 2004");
    EXPECT_EQ(p->GetFieldCount(), 7);
    // Inside quotes, two apostrophes yield one. d and M are unpadded, yy has two digits, h is
    // 12-hour and tt gives AM or PM.
    p->SetFormat(u"'It''s' d/M/yy h tt");
    EXPECT_EQ(ToUtf8(p->GetDisplayText()), "It's 1/6/04 9 AM");
}

// Each field stepped by Up or Down: the other fields stay, nothing carries.
TEST_F(Picker, KeysStepEachFieldAndWriteExactSeconds) {
    struct Case {
        int field;
        UINT vk;
        std::int64_t want;
    } cases[] = {
        {0, VK_UP, Local(2004, 6, 1, 10, 30, 0)},   {0, VK_DOWN, Local(2004, 6, 1, 8, 30, 0)},
        {1, VK_DOWN, Local(2004, 6, 1, 9, 29, 0)},  {2, VK_DOWN, Local(2004, 6, 1, 9, 30, 59)},
        {3, VK_UP, Local(2004, 6, 2, 9, 30, 0)},    {4, VK_UP, Local(2004, 7, 1, 9, 30, 0)},
        {5, VK_DOWN, Local(2004, 6, 30, 9, 30, 0)}, {6, VK_UP, Local(2005, 6, 1, 9, 30, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        p->SetTime(Local(2004, 6, 1, 9, 30, 0));
        SelectField(c.field);
        EXPECT_EQ(p->GetSelectedField(), c.field);
        screen.Key(c.vk);
        EXPECT_EQ(p->GetTime(), c.want);
    }
    // A day that does not exist in the new month is brought to its last day.
    p->SetTime(Local(2004, 3, 31, 12, 0, 0));
    SelectField(4);
    screen.Key(VK_DOWN);
    // March 31 minus a month would be February 31, so the day is cut to 29 because 2004 is a leap
    // year.
    EXPECT_EQ(p->GetTime(), Local(2004, 2, 29, 12, 0, 0));
}

TEST_F(Picker, MouseChoosesTheFieldAndTheSpinButtonsStepIt) {
    p->SetTime(Local(2004, 6, 1, 9, 30, 0));
    CRect month = p->GetFieldRect(4);
    ClickAt(p, month.CenterPoint());
    EXPECT_EQ(p->GetSelectedField(), 4);
    ClickAt(p, p->GetSpinRect(true).CenterPoint());
    EXPECT_EQ(p->GetTime(), Local(2004, 7, 1, 9, 30, 0));
    screen.Advance(1000);
    ClickAt(p, p->GetSpinRect(false).CenterPoint());
    screen.Advance(1000);
    // Two presses on the down button take July back to May; a second passes before each press.
    ClickAt(p, p->GetSpinRect(false).CenterPoint());
    EXPECT_EQ(p->GetTime(), Local(2004, 5, 1, 9, 30, 0));
    ClickAt(p, p->GetFieldRect(2).CenterPoint());
    EXPECT_EQ(p->GetSelectedField(), 2);
}

// A held spin button steps once, again after 400 ms, then every 50 ms,
// shows itself pressed while held, and pauses while the pointer is off it.
TEST_F(Picker, AHeldSpinButtonRepeatsWithThePressedFace) {
    p->SetTime(Local(2004, 6, 1, 9, 30, 0));
    SelectField(1);   // minutes
    CRect up = p->GetSpinRect(true);
    // Collects every pixel of the up button's rectangle so the pressed and released faces can be
    // compared whole.
    auto face = [&] {
        std::vector<COLORREF> px;
        for (int y = up.top; y < up.bottom; ++y)
            for (int x = up.left; x < up.right; ++x) px.push_back(PixelIn(p, CPoint(x, y)));
        return px;
    };
    auto released = face();
    screen.Move(ScreenPoint(p, up.CenterPoint()));
    // The press steps at once, from 30 to 31 minutes.
    screen.Press();
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 31, 0));
    EXPECT_NE(face(), released) << "pressed face while held";
    screen.Advance(399);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 31, 0)) << "the usual initial delay";
    screen.Advance(1);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 32, 0));
    // 200 ms at one step per 50 ms gives four steps, from 32 to 36.
    screen.Advance(200);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 36, 0)) << "then every 50 ms";
    screen.Move(ScreenPoint(p, CPoint(up.left - 30, up.CenterPoint().y)));
    screen.Advance(200);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 36, 0)) << "not while the pointer is off the button";
    EXPECT_EQ(face(), released);
    screen.Move(ScreenPoint(p, up.CenterPoint()));
    // Back on the button, the next 50 ms tick steps again, to 37.
    screen.Advance(50);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 37, 0));
    screen.Release();
    screen.Advance(500);
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 37, 0)) << "released, it stops";
    EXPECT_EQ(face(), released);
}

TEST_F(Picker, TypedDigitsSetFieldsAndMoveOn) {
    p->SetTime(Local(2004, 6, 1, 9, 30, 0));
    SelectField(0);
    // Two digits fill the hour, and the selection moves on to the minutes.
    screen.Type(u"23");
    EXPECT_EQ(p->GetSelectedField(), 1) << "two digits fill the hour";
    screen.Type(u"07");
    // A single 5 could still begin 50 to 59, so the field waits for a second digit before moving
    // on.
    screen.Type(u"5");   // the seconds: 5, then 59
    screen.Type(u"9");
    EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 23, 7, 59));
    SelectField(6);
    screen.Type(u"2010");
    EXPECT_EQ(p->GetTime(), Local(2010, 6, 1, 23, 7, 59));
    SelectField(5);
    // Days go up to 31, so no second digit can follow a 4. The field takes 4 and moves on.
    screen.Type(u"4");
    EXPECT_EQ(p->GetSelectedField(), 6) << "no day starts with 4 and one more digit";
    EXPECT_EQ(p->GetTime(), Local(2010, 6, 4, 23, 7, 59));
}

// The year field shows each digit as it is typed, on screen and in the
// text; a year the picker cannot hold is refused with a beep and the field
// shows the year it keeps.
TEST_F(Picker, TheYearShowsItsDigitsAsTypedAndRefusesAYearOutOfRange) {
    p->SetTime(Local(2004, 6, 1, 9, 30, 0));
    SelectField(6);
    CRect yearBefore = p->GetFieldRect(6);
    struct Step {
        const char16_t* typed;
        const char* shown;
    } const steps[] = {{u"2", "09:30:00 Tuesday Jun 01, 2"}, {u"0", "09:30:00 Tuesday Jun 01, 20"},
                       {u"1", "09:30:00 Tuesday Jun 01, 201"}};
    for (const Step& st : steps) {
        screen.Type(st.typed);
        EXPECT_EQ(ToUtf8(p->GetDisplayText()), st.shown);
        EXPECT_EQ(p->GetTime(), Local(2004, 6, 1, 9, 30, 0)) << "the time waits for the whole year";
    }
    EXPECT_LT(p->GetFieldRect(6).Width(), yearBefore.Width()) << "the field drawn is the digits typed";
    screen.Type(u"1");
    EXPECT_EQ(p->GetTime(), Local(2011, 6, 1, 9, 30, 0));
    EXPECT_EQ(screen.backend().BeepCount(), 0);

    screen.Type(u"2200");   // past what 32-bit seconds hold
    EXPECT_EQ(p->GetTime(), Local(2011, 6, 1, 9, 30, 0));
    EXPECT_EQ(ToUtf8(p->GetDisplayText()), "09:30:00 Wednesday Jun 01, 2011");
    EXPECT_EQ(screen.backend().BeepCount(), 1) << "refused audibly";
    // Two digits and then away: year 20 is refused the same way.
    screen.Type(u"20");
    // Leaving the field after two digits ends the year at 20, which is refused.
    screen.Key(VK_LEFT);
    EXPECT_EQ(p->GetTime(), Local(2011, 6, 1, 9, 30, 0));
    EXPECT_EQ(screen.backend().BeepCount(), 2);
}

TEST_F(Picker, OnlyTimesThatFitInThirtyTwoBitsAreTaken) {
    // SetTime accepts only values that fit in a 32-bit signed integer.
    EXPECT_FALSE(p->SetTime(std::int64_t(INT32_MAX) + 1));
    EXPECT_FALSE(p->SetTime(std::int64_t(INT32_MIN) - 1));
    ASSERT_TRUE(p->SetTime(INT32_MAX));
    for (int field : {2, 5, 6}) {   // seconds, day and year would all pass the end
        SelectField(field);
        screen.Key(VK_UP);
        // Each step that would pass INT32_MAX is refused, and the time stays put.
        EXPECT_EQ(p->GetTime(), INT32_MAX) << "field " << field;
    }
    ASSERT_TRUE(p->SetTime(INT32_MIN));
    SelectField(6);
    screen.Key(VK_DOWN);
    EXPECT_EQ(p->GetTime(), INT32_MIN);
}

TEST_F(Picker, ChangesByKeysReachTheMemberOnOK) {
    // The fixture's modeless dialog is destroyed so that only the modal one exists.
    dlg.DestroyWindow();
    DialogTemplate tm = BaseTemplate(240, 120);
    tm.Add(WC_DATETIMEPICK, 7, u"", WS_TABSTOP | DTS_UPDOWN, 10, 10, 145, 15);
    TestDialog modal(&tm);
    std::int32_t start = std::int32_t(Local(2004, 6, 1, 9, 30, 0));
    // Setting kFormat makes field 2 the seconds, as in the other tests.
    modal.init = [&] { dynamic_cast<CDateTimeCtrl*>(modal.GetDlgItem(7))->SetFormat(kFormat); };
    modal.exchange = [&](CDataExchange* dx) { DDX_DateTimeCtrl(dx, 7, start); };
    // The queued keys run while DoModal's loop is running: Right twice reaches the seconds, Up
    // adds one second, and Return ends the dialog with OK, so the exchange writes the value back
    // into start.
    screen.Step([&] {
        screen.Key(VK_RIGHT);
        screen.Key(VK_RIGHT);
        screen.Key(VK_UP);   // seconds
        screen.Key(VK_RETURN);
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(start, Local(2004, 6, 1, 9, 30, 1));
}

}  // namespace
