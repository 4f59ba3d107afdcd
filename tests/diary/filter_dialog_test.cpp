// The filter: matching at every criterion's boundaries, and the dialog on
// the virtual screen with its kept settings, tick boxes and ways out.
#include "diary_dialog_fixture.h"

#include <functional>

#include "diary/diaryfilterdlg.h"
#include "diary/diaryrecorddlg.h"
#include "platform/controls/datetimectrl.h"

namespace {

// The control IDs of the filter template that the tests look up; the names say which criterion
// each belongs to.
constexpr int kStartFrom = 1083, kStartTo = 1074, kExpireFrom = 1085, kExpireTo = 1084;
constexpr int kWeather = 1073, kState = 1077, kTitle = 1011, kContent = 1009, kRemark = 1010;
constexpr int kStartBox = 1075, kExpireBox = 1078, kWeatherBox = 1079, kStateBox = 1080;
constexpr int kContentBox = 1081, kRemarkBox = 1082, kTitleBox = 1086, kCloseBox = 1064;

// The baseline record the matching cases are measured against: start 1000, expire 5000, a
// multi-word state, content with a CRLF and an empty remark.
CDiaryRecordDlg Record() {
    CDiaryRecordDlg r;
    r.m_timeStart = 1000;
    r.m_timeExpire = 5000;
    r.m_strWeather = u"Rain";
    r.m_strState = u"ahead of Schedule";
    r.m_strTitle = u"team meeting";
    r.m_strContent = u"line one\r\nline two";
    r.m_strRemark = u"";
    return r;
}

using Tune = std::function<void(CDiaryFilterDlg&, CDiaryRecordDlg&)>;

// Each Tune ticks a criterion's box and sets its values; a case's Tunes run in order on one filter
// and one record.
Tune StartRange(std::int32_t from, std::int32_t to) {
    return [=](CDiaryFilterDlg& f, CDiaryRecordDlg&) {
        f.m_bStartTime = TRUE;
        f.m_timeStartFrom = from;
        f.m_timeStartTo = to;
    };
}
Tune ExpireRange(std::int32_t from, std::int32_t to) {
    return [=](CDiaryFilterDlg& f, CDiaryRecordDlg&) {
        f.m_bExpireTime = TRUE;
        f.m_timeExpireFrom = from;
        f.m_timeExpireTo = to;
    };
}
// Member pointers let one helper serve all five text criteria, pairing a tick-box member with its
// text member.
Tune Text(BOOL CDiaryFilterDlg::*on, CString CDiaryFilterDlg::*text, const char16_t* value) {
    return [=](CDiaryFilterDlg& f, CDiaryRecordDlg&) {
        f.*on = TRUE;
        f.*text = value;
    };
}
Tune Title(const char16_t* t) { return Text(&CDiaryFilterDlg::m_bTitle, &CDiaryFilterDlg::m_strTitle, t); }
Tune State(const char16_t* t) { return Text(&CDiaryFilterDlg::m_bState, &CDiaryFilterDlg::m_strState, t); }
Tune Weather(const char16_t* t) { return Text(&CDiaryFilterDlg::m_bWeather, &CDiaryFilterDlg::m_strWeather, t); }
Tune Content(const char16_t* t) { return Text(&CDiaryFilterDlg::m_bContent, &CDiaryFilterDlg::m_strContent, t); }
Tune Remark(const char16_t* t) { return Text(&CDiaryFilterDlg::m_bRemark, &CDiaryFilterDlg::m_strRemark, t); }
// This one changes the record, not the filter, to test a field against different text.
Tune RecordTitle(const char16_t* t) {
    return [=](CDiaryFilterDlg&, CDiaryRecordDlg& r) { r.m_strTitle = t; };
}

TEST(FilterMatching, EveryCriterionAtItsBoundaries) {
    struct Case {
        const char* name;
        std::vector<Tune> setup;
        bool matches;
    } cases[] = {
        {"no box ticked", {}, true},
        {"texts set but no box ticked",
         {[](CDiaryFilterDlg& f, CDiaryRecordDlg&) { f.m_strTitle = u"nothing like it"; f.m_timeStartFrom = 9999; }},
         true},
        {"start equals From and To", {StartRange(1000, 1000)}, true},
        {"start equals To", {StartRange(1, 1000)}, true},
        {"start equals From", {StartRange(1000, 2000)}, true},
        {"start a second before From", {StartRange(1001, 2000)}, false},
        {"start a second after To", {StartRange(0, 999)}, false},
        {"From after To", {StartRange(1000, 999)}, false},
        {"expire equals From and To", {ExpireRange(5000, 5000)}, true},
        {"expire a second after To", {ExpireRange(4000, 4999)}, false},
        {"expire range ignores the start", {ExpireRange(5000, 6000), RecordTitle(u"x")}, true},
        {"state exact", {State(u"ahead of Schedule")}, true},
        {"state differs in case", {State(u"Ahead of Schedule")}, false},
        {"state is a part only", {State(u"ahead")}, false},
        {"weather exact", {Weather(u"Rain")}, true},
        {"weather differs in case", {Weather(u"rain")}, false},
        {"title inside", {Title(u"meet")}, true},
        {"title differs in case", {Title(u"meet"), RecordTitle(u"Meeting")}, false},
        {"title whole", {Title(u"team meeting")}, true},
        {"title longer than the field", {Title(u"team meetings")}, false},
        {"empty title text, title set", {Title(u"")}, true},
        {"empty title text, empty title", {Title(u""), RecordTitle(u"")}, false},
        {"content across the line break", {Content(u"one\r\nline")}, true},
        {"content absent", {Content(u"three")}, false},
        {"remark empty, text empty", {Remark(u"")}, false},
        {"all hold together", {StartRange(1000, 1000), ExpireRange(5000, 5000), State(u"ahead of Schedule"),
                               Weather(u"Rain"), Title(u"team"), Content(u"two")},
         true},
        {"one fails among many", {StartRange(1000, 1000), Weather(u"Sunny"), Title(u"team")}, false},
    };
    // Each case starts from a default filter, with every box clear, and a fresh baseline record.
    // From the cases: ranges include both ends, and From after To matches nothing; state and
    // weather must equal the text exactly, case included; title, content and remark match a
    // case-sensitive part, and empty text matches a non-empty field but not an empty one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDiaryFilterDlg f;
        CDiaryRecordDlg r = Record();
        for (const Tune& s : c.setup) s(f, r);
        EXPECT_EQ(f.Matches(r), c.matches);
    }
}

TEST(FilterMatching, CopiesCarryEverySettingAndNoWindow) {
    CDiaryFilterDlg stored;
    // SetInitialTimes(1000) puts both start bounds at 1000 and both expire bounds one day (86400
    // seconds) later, at 87400.
    stored.SetInitialTimes(1000);
    EXPECT_EQ(stored.m_timeStartFrom, 1000);
    EXPECT_EQ(stored.m_timeStartTo, 1000);
    EXPECT_EQ(stored.m_timeExpireFrom, 1000 + 86400);
    EXPECT_EQ(stored.m_timeExpireTo, 1000 + 86400);
    // Within a day of the end of 32-bit time, a day later is the last second
    // the file can hold, not a time in 1901.
    CDiaryFilterDlg late;
    // INT32_MAX - 100 + 86400 would pass INT32_MAX, so both expire bounds stop at INT32_MAX
    // instead.
    late.SetInitialTimes(INT32_MAX - 100);
    EXPECT_EQ(late.m_timeExpireFrom, INT32_MAX);
    EXPECT_EQ(late.m_timeExpireTo, INT32_MAX);
    // Every setting gets a non-default value, so the copy checks below can see any member the copy
    // leaves out.
    for (const Tune& s : {Title(u"t"), Content(u"c"), Remark(u"r"), Weather(u"Dew"), State(u"Cancellation"),
                           StartRange(1, 2), ExpireRange(3, 4)}) {
        // Tune takes a record as well; this one is ignored.
        CDiaryRecordDlg unused;
        s(stored, unused);
    }
    // Both the copy constructor and copy assignment are checked, since Select assigns the stored
    // settings in and out.
    CDiaryFilterDlg copy(stored);
    CDiaryFilterDlg assigned;
    assigned = stored;
    for (const CDiaryFilterDlg* f : {&copy, &assigned}) {
        // A copy has no window of its own, even though it carries every setting.
        EXPECT_EQ(f->m_hWnd, nullptr);
        EXPECT_EQ(std::tie(f->m_timeStartFrom, f->m_timeStartTo, f->m_timeExpireFrom, f->m_timeExpireTo),
                  std::make_tuple(1, 2, 3, 4));
        EXPECT_EQ(std::tie(f->m_strTitle, f->m_strContent, f->m_strRemark, f->m_strWeather, f->m_strState),
                  std::make_tuple(CString(u"t"), CString(u"c"), CString(u"r"), CString(u"Dew"),
                                  CString(u"Cancellation")));
        EXPECT_TRUE(f->m_bStartTime && f->m_bExpireTime && f->m_bWeather && f->m_bState && f->m_bTitle &&
                    f->m_bContent && f->m_bRemark);
    }
}

class FilterDialog : public DiaryDialogTest {
public:
    // The value is compared with the seconds passed to SetInitialTimes.
    static std::int64_t PickerTime(CDialog& dlg, int id) {
        return dynamic_cast<CDateTimeCtrl*>(dlg.GetDlgItem(id))->GetTime();
    }
};

struct BoxInputs {
    int box;
    std::vector<int> inputs;
};
// Each tick box with the inputs it switches; the two time boxes each switch a From and a To
// picker.
const std::vector<BoxInputs> kBoxes = {
    {kStartBox, {kStartFrom, kStartTo}}, {kExpireBox, {kExpireFrom, kExpireTo}},
    {kWeatherBox, {kWeather}},           {kStateBox, {kState}},
    {kTitleBox, {kTitle}},               {kContentBox, {kContent}},
    {kRemarkBox, {kRemark}},
};

TEST_F(FilterDialog, TheFirstSelectOpensOnTheSetUpTimesWithEveryInputOff) {
    CDiaryFilterDlg stored;
    // Any fixed time serves; the pickers must show this time and this time plus one day.
    const std::int32_t t = 1086078607;
    stored.SetInitialTimes(t);
    CDiaryFilterDlg dlg;
    dlg = stored;
    std::vector<std::int64_t> times;
    std::vector<int> ticked, enabled;
    CString windowText;
    CRect closeBox, client;
    // The step runs once the modal dialog is up. It reads the state before anything is clicked,
    // then ends the run with OK.
    screen.Step([&] {
        for (int id : {kStartFrom, kStartTo, kExpireFrom, kExpireTo}) times.push_back(PickerTime(dlg, id));
        for (const BoxInputs& b : kBoxes) {
            if (dlg.IsDlgButtonChecked(b.box)) ticked.push_back(b.box);
            for (int id : b.inputs)
                if (Enabled(dlg, id)) enabled.push_back(id);
        }
        windowText = dlg.GetWindowText();
        closeBox = ItemRect(dlg, kCloseBox);
        dlg.GetClientRect(&client);
        ClickItem(dlg, IDOK);
    });
    ASSERT_EQ(RunModal(dlg), IDOK);
    // Start pickers show t and expire pickers show t + 86400, as SetInitialTimes left them.
    EXPECT_EQ(times, (std::vector<std::int64_t>{t, t, t + 86400, t + 86400}));
    EXPECT_TRUE(ticked.empty());
    EXPECT_TRUE(enabled.empty());
    EXPECT_EQ(windowText, u"Select Diary");
    // The close box sits in the top-right corner of the client area, 25 by 21 pixels.
    EXPECT_EQ(closeBox, CRect(client.Width() - 25, 0, client.Width(), 21));
    // OK with every box clear lets every record through.
    stored = dlg;
    EXPECT_TRUE(stored.Matches(Record()));
    // A default record passes too, since no criterion is switched on.
    EXPECT_TRUE(stored.Matches(CDiaryRecordDlg()));
}

TEST_F(FilterDialog, EachTickBoxSwitchesItsOwnInputsAndKeepsWhatWasTyped) {
    CDiaryFilterDlg dlg;
    dlg.m_bWeather = TRUE;   // a stored switch opens with its input on
    // Created modeless, so the test can click and check between steps; RunUntilIdle lets its
    // set-up finish first.
    ASSERT_TRUE(dlg.Create(CDiaryFilterDlg::IDD));
    screen.RunUntilIdle();
    EXPECT_TRUE(Enabled(dlg, kWeather));
    ClickItem(dlg, kWeatherBox);
    // Clicking Weather's box clears it, so every box is clear before the loop.
    EXPECT_FALSE(Enabled(dlg, kWeather));

    for (const BoxInputs& b : kBoxes) {
        SCOPED_TRACE(b.box);
        ClickItem(dlg, b.box);
        std::vector<int> on;
        for (const BoxInputs& other : kBoxes)
            for (int id : other.inputs)
                if (Enabled(dlg, id)) on.push_back(id);
        // Only the box just ticked turns inputs on; no other criterion's inputs change.
        EXPECT_EQ(on, b.inputs) << "exactly the box's own inputs are on";
        ClickItem(dlg, b.box);
        for (int id : b.inputs) EXPECT_FALSE(Enabled(dlg, id));
    }

    ClickItem(dlg, kTitleBox);
    Focus(dlg, kTitle);
    screen.Type(u"meet");
    ClickItem(dlg, kContentBox);   // reads and writes every control
    EXPECT_EQ(dlg.GetDlgItemText(kTitle), u"meet");
    // Clicking another box copied the typed title into m_strTitle, and the text stayed in the
    // control after the values were written back.
    EXPECT_EQ(dlg.m_strTitle, u"meet");
    EXPECT_TRUE(dlg.m_bTitle && dlg.m_bContent);
    // A modeless dialog is not ended by OK or Cancel, so it is destroyed here.
    dlg.DestroyWindow();
}

// The diary's Select: a copy of the stored settings runs; only OK brings it back.
TEST_F(FilterDialog, OkKeepsTheNewSettingsAndCancelKeepsTheOldOnes) {
    CDiaryFilterDlg stored;
    stored.SetInitialTimes(1000);
    // Each action runs as a step of its own, so the input queued by one
    // has been handled when the next one moves the focus.
    using Action = std::function<void(CDiaryFilterDlg&)>;
    // Each Select runs on a copy of stored, and only OK assigns the result back, so Cancel leaves
    // stored untouched.
    auto select = [&](std::vector<Action> actions) {
        CDiaryFilterDlg dlg;
        dlg = stored;
        // Each action is queued as its own step during the modal run.
        for (const Action& a : actions) screen.Step([&dlg, a] { a(dlg); });
        INT_PTR r = RunModal(dlg);
        if (r == IDOK) stored = dlg;
        return r;
    };
    INT_PTR r = select({
        [&](CDiaryFilterDlg& dlg) {
            ClickItem(dlg, kTitleBox);
            ClickItem(dlg, kStateBox);
            ClickItem(dlg, kContentBox);
        },
        [&](CDiaryFilterDlg& dlg) {
            Focus(dlg, kTitle);
            screen.Type(u"meet");
        },
        [&](CDiaryFilterDlg& dlg) {
            Focus(dlg, kState);
            screen.Type(u"a");   // the first item beginning with "a"
        },
        [&](CDiaryFilterDlg& dlg) {
            Focus(dlg, kContent);
            screen.Type(u"one");
            screen.Key(VK_RETURN);   // a new line, not OK
            screen.Type(u"line");
        },
        [&](CDiaryFilterDlg& dlg) {
            Focus(dlg, kTitle);
            screen.Key(VK_RETURN);   // OK
        },
    });
    ASSERT_EQ(r, IDOK);
    EXPECT_TRUE(stored.m_bTitle && stored.m_bState && stored.m_bContent);
    EXPECT_FALSE(stored.m_bWeather || stored.m_bStartTime);
    EXPECT_EQ(stored.m_strTitle, u"meet");
    // Typing "a" picked "ahead of Schedule" from the state list, not the letter itself.
    EXPECT_EQ(stored.m_strState, u"ahead of Schedule");
    // Return inside the content box added a CRLF, giving text that matches the baseline record's
    // "line one\r\nline two".
    EXPECT_EQ(stored.m_strContent, u"one\r\nline");
    EXPECT_TRUE(stored.Matches(Record()));

    const CDiaryFilterDlg before = stored;
    // The three ways out are the Cancel button, Escape and the close box; each must give IDCANCEL
    // and leave stored as it was.
    for (int way : {0, 1, 2}) {
        SCOPED_TRACE(way);
        r = select({
            [&](CDiaryFilterDlg& dlg) {
                ClickItem(dlg, kTitleBox);
                ClickItem(dlg, kWeatherBox);
            },
            [&](CDiaryFilterDlg& dlg) {
                Focus(dlg, kContent);
                screen.Type(u"changed");
            },
            [&](CDiaryFilterDlg& dlg) {
                if (way == 0) ClickItem(dlg, IDCANCEL);
                if (way == 1) screen.Key(VK_ESCAPE);
                if (way == 2) ClickItem(dlg, kCloseBox);
            },
        });
        EXPECT_EQ(r, IDCANCEL);
        // The title stays ticked and weather stays clear, even though this run toggled both.
        EXPECT_TRUE(stored.m_bTitle && !stored.m_bWeather);
        EXPECT_EQ(stored.m_strContent, before.m_strContent);
    }

    // The next Select opens with the kept settings.
    bool titleTicked = false, titleOn = false;
    CString titleText, state;
    // The dialog opens, its controls are read, and Escape closes it, so stored is not reassigned.
    select({[&](CDiaryFilterDlg& dlg) {
        titleTicked = dlg.IsDlgButtonChecked(kTitleBox) == BST_CHECKED;
        titleOn = Enabled(dlg, kTitle);
        titleText = dlg.GetDlgItemText(kTitle);
        state = dlg.GetDlgItemText(kState);
        screen.Key(VK_ESCAPE);
    }});
    EXPECT_TRUE(titleTicked);
    EXPECT_TRUE(titleOn);
    EXPECT_EQ(titleText, u"meet");
    EXPECT_EQ(state, u"ahead of Schedule");
}

TEST_F(FilterDialog, TemplatePlacesAndTabOrder) {
    CDiaryFilterDlg dlg;
    ASSERT_TRUE(dlg.Create(CDiaryFilterDlg::IDD));
    screen.RunUntilIdle();
    // The window is a plain popup, with no caption, sizing frame or system menu.
    EXPECT_EQ(dlg.GetStyle() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU), WS_POPUP);
    EXPECT_TRUE(dlg.GetExStyle() & WS_EX_APPWINDOW);
    struct Place {
        int id, x, y, cx, cy;
    } places[] = {
        {kStartBox, 10, 39, 68, 10},   {kStartFrom, 94, 24, 145, 15}, {kStartTo, 94, 47, 145, 15},
        {kExpireBox, 10, 85, 68, 10},  {kExpireFrom, 94, 72, 145, 15}, {kExpireTo, 94, 95, 145, 15},
        {kWeatherBox, 282, 27, 44, 10}, {kStateBox, 282, 75, 48, 10},   {kTitleBox, 10, 121, 36, 10},
        {kTitle, 10, 134, 378, 15},    {kContentBox, 10, 154, 44, 10}, {kContent, 10, 170, 378, 97},
        {kRemarkBox, 10, 277, 40, 10}, {kRemark, 10, 290, 378, 31},   {IDOK, 109, 327, 36, 14},
        {IDCANCEL, 217, 327, 36, 14},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        // The template's dialog-unit rectangles are converted with the dialog's own base units
        // before comparing.
        EXPECT_EQ(ItemRect(dlg, p.id), Dlu(dlg, p.x, p.y, p.cx, p.cy));
    }
    // Only the top-left corner is compared for the weather and state inputs.
    EXPECT_EQ(ItemRect(dlg, kWeather).TopLeft(), Dlu(dlg, 282, 47, 1, 1).TopLeft());
    EXPECT_EQ(ItemRect(dlg, kState).TopLeft(), Dlu(dlg, 282, 95, 1, 1).TopLeft());
    // Return makes a new line in content, as the Select test relies on, but not in remark.
    EXPECT_TRUE(dlg.GetDlgItem(kContent)->GetStyle() & ES_WANTRETURN);
    EXPECT_FALSE(dlg.GetDlgItem(kRemark)->GetStyle() & ES_WANTRETURN);
    EXPECT_FALSE(dlg.GetDlgItem(kTitle)->GetStyle() & (ES_AUTOHSCROLL | ES_MULTILINE));

    // Every input on, so the walk visits them all.
    for (const BoxInputs& b : kBoxes) ClickItem(dlg, b.box);
    // Twenty Tabs from the start-From picker visit 19 distinct controls, then come back to IDOK,
    // so the tab order is a single cycle of 19 controls.
    EXPECT_EQ(TabWalk(dlg, kStartFrom, 20),
              (std::vector<int>{IDOK, IDCANCEL, kWeather, kExpireFrom, kState, kStartBox, kExpireBox, kWeatherBox,
                                kStateBox, kContentBox, kRemarkBox, kContent, kRemark, kStartTo, kExpireTo,
                                kCloseBox, kTitleBox, kTitle, kStartFrom, IDOK}));
    dlg.DestroyWindow();
}

}  // namespace
