/*
 * Holds the filter settings, tests records against them, and runs them as a dialog. Matches reads
 * only the members, so it also works on an object that is never shown. DoDataExchange ties those
 * same members to the controls while the dialog runs. The tick-box table drives both OnInitDialog,
 * which brings each box's inputs in line once, and OnCommand, which sends each later click on a
 * listed box to OnTickBox.
 */
#include "diary/diaryfilterdlg.h"

#include <initializer_list>

#include "diary/diaryrecorddlg.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datetimectrl.h"

namespace {
// Control IDs of this dialog. The tick-box table, DoDataExchange and OnCommand all find controls
// by them.
constexpr int kWeatherList = 1073;
constexpr int kStateList = 1077;
constexpr int kStartFrom = 1083;
constexpr int kExpireFrom = 1085;
constexpr int kStartTo = 1074;
constexpr int kExpireTo = 1084;
constexpr int kContentEdit = 1009;
constexpr int kRemarkEdit = 1010;
constexpr int kTitleEdit = 1011;

constexpr int kStartBox = 1075;
constexpr int kExpireBox = 1078;
constexpr int kWeatherBox = 1079;
constexpr int kStateBox = 1080;
constexpr int kContentBox = 1081;
constexpr int kRemarkBox = 1082;
constexpr int kTitleBox = 1086;

// Each tick box and the inputs it switches on, in the order the dialog
// brings them in line when it starts.
struct TickBox {
    int box;
    // A 0 entry means the box switches only one input; OnTickBox skips it.
    int inputs[2];
};
constexpr TickBox kTickBoxes[] = {
    {kStartBox, {kStartFrom, kStartTo}}, {kExpireBox, {kExpireFrom, kExpireTo}},
    {kWeatherBox, {kWeatherList, 0}},    {kStateBox, {kStateList, 0}},
    {kTitleBox, {kTitleEdit, 0}},        {kContentBox, {kContentEdit, 0}},
    {kRemarkBox, {kRemarkEdit, 0}},
};

// Searches the seven entries in order. It returns null for any other ID, and OnCommand then passes
// the click on.
const TickBox* FindTickBox(int id) {
    for (const TickBox& t : kTickBoxes)
        if (t.box == id) return &t;
    return nullptr;
}

// Both ends count: the range 100 to 100 matches only 100, and a range whose from is greater than
// its to matches nothing.
bool InRange(std::int32_t t, std::int32_t from, std::int32_t to) { return from <= t && t <= to; }

// An empty field never holds the text, not even an empty one; any other
// field holds the empty text.
bool Occurs(const CString& text, const CString& field) {
    if (field.empty()) return false;
    return field.find(text) != CString::npos;
}
}  // namespace

struct CDiaryFilterDlg::Controls : ControlObjects {
    CSkinButton cancel;
    CSkinButton ok;
    CSkinButton closeBox;
    CComboBox weather;
    CComboBox state;
    CDateTimeCtrl startFrom;
    CDateTimeCtrl expireFrom;
    CDateTimeCtrl startTo;
    CDateTimeCtrl expireTo;
};

CDiaryFilterDlg::CDiaryFilterDlg(CWnd* pParent) : CSkinnedDialog(IDD, pParent) {}

// No parent window is copied, and the copy's controls and m_bLayoutReady start fresh.
CDiaryFilterDlg::CDiaryFilterDlg(const CDiaryFilterDlg& other) : CSkinnedDialog(IDD, nullptr) { CopySettings(other); }

CDiaryFilterDlg& CDiaryFilterDlg::operator=(const CDiaryFilterDlg& other) {
    if (this != &other) CopySettings(other);
    return *this;
}

CDiaryFilterDlg::~CDiaryFilterDlg() = default;

// Copies the sixteen setting members; m_bLayoutReady keeps whatever the target already holds.
void CDiaryFilterDlg::CopySettings(const CDiaryFilterDlg& o) {
    m_timeStartFrom = o.m_timeStartFrom;
    m_timeExpireFrom = o.m_timeExpireFrom;
    m_timeStartTo = o.m_timeStartTo;
    m_timeExpireTo = o.m_timeExpireTo;
    m_strContent = o.m_strContent;
    m_strRemark = o.m_strRemark;
    m_strWeather = o.m_strWeather;
    m_strState = o.m_strState;
    m_bStartTime = o.m_bStartTime;
    m_bExpireTime = o.m_bExpireTime;
    m_bWeather = o.m_bWeather;
    m_bState = o.m_bState;
    m_bContent = o.m_bContent;
    m_bRemark = o.m_bRemark;
    m_bTitle = o.m_bTitle;
    m_strTitle = o.m_strTitle;
}

void CDiaryFilterDlg::SetInitialTimes(std::int32_t t) {
    m_timeStartFrom = m_timeStartTo = t;
    // The clamp in OneDayLater holds the expiring ends at the largest 32-bit time when t is within
    // a day of it.
    m_timeExpireFrom = m_timeExpireTo = OneDayLater(t);
}

// ---------------------------------------------------------------- matching

bool CDiaryFilterDlg::Matches(const CDiaryRecordDlg& r) const {
    // Each switched-off criterion is skipped, so with all seven off every record matches.
    if (m_bStartTime && !InRange(r.m_timeStart, m_timeStartFrom, m_timeStartTo)) return false;
    if (m_bExpireTime && !InRange(r.m_timeExpire, m_timeExpireFrom, m_timeExpireTo)) return false;
    // Weather and State compare whole texts, so an empty setting matches only an empty field.
    if (m_bState && r.m_strState != m_strState) return false;
    if (m_bWeather && r.m_strWeather != m_strWeather) return false;
    if (m_bTitle && !Occurs(m_strTitle, r.m_strTitle)) return false;
    if (m_bContent && !Occurs(m_strContent, r.m_strContent)) return false;
    if (m_bRemark && !Occurs(m_strRemark, r.m_strRemark)) return false;
    return true;
}

// ---------------------------------------------------------------- the dialog

CDiaryFilterDlg::Controls& CDiaryFilterDlg::C() { return ControlsOf<Controls>(); }

// Binds the control objects, then ties each setting and switch member to its control by ID.
void CDiaryFilterDlg::DoDataExchange(CDataExchange* pDX) {
    Controls& c = C();
    DDX_Control(pDX, IDCANCEL, c.cancel);
    DDX_Control(pDX, IDOK, c.ok);
    DDX_Control(pDX, IDC_SKIN_CLOSE, c.closeBox);
    DDX_Control(pDX, kWeatherList, c.weather);
    DDX_Control(pDX, kStateList, c.state);
    DDX_Control(pDX, kStartFrom, c.startFrom);
    DDX_Control(pDX, kExpireFrom, c.expireFrom);
    DDX_Control(pDX, kStartTo, c.startTo);
    DDX_Control(pDX, kExpireTo, c.expireTo);
    DDX_DateTimeCtrl(pDX, kStartFrom, m_timeStartFrom);
    DDX_DateTimeCtrl(pDX, kExpireFrom, m_timeExpireFrom);
    DDX_DateTimeCtrl(pDX, kStartTo, m_timeStartTo);
    DDX_DateTimeCtrl(pDX, kExpireTo, m_timeExpireTo);
    DDX_Text(pDX, kContentEdit, m_strContent);
    DDX_Text(pDX, kRemarkEdit, m_strRemark);
    DDX_CBString(pDX, kWeatherList, m_strWeather);
    DDX_CBString(pDX, kStateList, m_strState);
    DDX_Check(pDX, kStartBox, m_bStartTime);
    DDX_Check(pDX, kExpireBox, m_bExpireTime);
    DDX_Check(pDX, kWeatherBox, m_bWeather);
    DDX_Check(pDX, kStateBox, m_bState);
    DDX_Check(pDX, kContentBox, m_bContent);
    DDX_Check(pDX, kRemarkBox, m_bRemark);
    DDX_Check(pDX, kTitleBox, m_bTitle);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
}

BOOL CDiaryFilterDlg::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();
    TitleAndCentre(u"Select Diary");
    Controls& c = C();
    SetUpSkinButtons(c.ok, c.cancel, c.closeBox);
    // All four pickers show the diary's shared time format.
    for (CDateTimeCtrl* picker : {&c.startFrom, &c.expireFrom, &c.startTo, &c.expireTo})
        picker->SetFormat(kDiaryTimeFormat);
    // Enables or disables each box's inputs according to its tick before the settings are shown.
    for (const TickBox& t : kTickBoxes) OnTickBox(t.box);
    UpdateData(FALSE);
    m_bLayoutReady = true;
    PlaceSkinCaptionBoxes(this, &c.closeBox);
    return TRUE;
}

void CDiaryFilterDlg::OnTickBox(int boxId) {
    const TickBox* t = FindTickBox(boxId);
    if (!t) return;
    // Reads the controls into the members first and writes them back afterwards, so the switches
    // and inputs stay in step with the tick.
    UpdateData(TRUE);
    // Anything other than unchecked, including an indeterminate state, counts as on.
    bool on = IsDlgButtonChecked(boxId) != BST_UNCHECKED;
    for (int input : t->inputs)
        if (CWnd* w = input ? GetDlgItem(input) : nullptr) w->EnableWindow(on);
    UpdateData(FALSE);
}

BOOL CDiaryFilterDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Only clicks on listed tick boxes are handled here and reported as handled. Everything else,
    // OK and Cancel included, goes to the base class.
    if (HIWORD(wParam) == BN_CLICKED && FindTickBox(LOWORD(wParam))) {
        OnTickBox(LOWORD(wParam));
        return TRUE;
    }
    return CSkinnedDialog::OnCommand(wParam, lParam);
}
