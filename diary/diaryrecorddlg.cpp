/*
 * Keeps one diary record's seven fields, reads and writes them through CArchive, and edits them in
 * the Write Diary dialog. Copies and moves carry only those fields, so a record can pass to or
 * from a dialog object without any window state. Serialize uses the archive's direction to choose
 * Store or Load, and those two must list the fields in the same order. DiaryNow and OneDayLater
 * supply the default times, clamped to the 32 bits the file stores.
 */
#include "diary/diaryrecorddlg.h"

#include <ctime>
#include <limits>

#include "diary/archive.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datetimectrl.h"

namespace {
constexpr int kStartPicker = 1072;
constexpr int kExpirePicker = 1076;
constexpr int kWeatherList = 1073;
constexpr int kStateList = 1077;
constexpr int kContentEdit = 1009;
constexpr int kRemarkEdit = 1010;
constexpr int kTitleEdit = 1011;
// Seconds in one day, used by OneDayLater.
constexpr std::int64_t kOneDay = 86400;

// Saturates instead of wrapping: any value outside the int32 range becomes the nearest end of that
// range.
std::int32_t ClampToRecordTime(std::int64_t t) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(t < lo ? lo : t > hi ? hi : t);
}
}  // namespace

// time() can exceed 32 bits, and the clamp then holds the result at the largest value.
std::int32_t DiaryNow() { return ClampToRecordTime(std::int64_t(std::time(nullptr))); }

// Past early 2038 a day later does not fit the file's 32 bits: the latest
// time it can hold stands in rather than a time in 1901.
std::int32_t OneDayLater(std::int32_t t) { return ClampToRecordTime(std::int64_t(t) + kOneDay); }

struct CDiaryRecordDlg::Controls : ControlObjects {
    CSkinButton closeBox;
    CSkinButton cancel;
    CSkinButton ok;
    CComboBox weather;
    CComboBox state;
    CDateTimeCtrl start;
    CDateTimeCtrl expire;
};

CDiaryRecordDlg::CDiaryRecordDlg(CWnd* pParent) : CSkinnedDialog(IDD, pParent) {}

// No parent is passed, and only the seven record fields are copied.
CDiaryRecordDlg::CDiaryRecordDlg(const CDiaryRecordDlg& other) : CSkinnedDialog(IDD, nullptr) { CopyFields(other); }

CDiaryRecordDlg::CDiaryRecordDlg(CDiaryRecordDlg&& other) noexcept : CSkinnedDialog(IDD, nullptr) { MoveFields(other); }

CDiaryRecordDlg& CDiaryRecordDlg::operator=(const CDiaryRecordDlg& other) {
    if (this != &other) CopyFields(other);
    return *this;
}

CDiaryRecordDlg& CDiaryRecordDlg::operator=(CDiaryRecordDlg&& other) noexcept {
    if (this != &other) MoveFields(other);
    return *this;
}

CDiaryRecordDlg::~CDiaryRecordDlg() = default;

void CDiaryRecordDlg::CopyFields(const CDiaryRecordDlg& other) {
    m_timeStart = other.m_timeStart;
    m_timeExpire = other.m_timeExpire;
    m_strContent = other.m_strContent;
    m_strRemark = other.m_strRemark;
    m_strWeather = other.m_strWeather;
    m_strState = other.m_strState;
    m_strTitle = other.m_strTitle;
}

void CDiaryRecordDlg::MoveFields(CDiaryRecordDlg& other) noexcept {
    // The times are plain integers and are copied; the five texts are moved.
    m_timeStart = other.m_timeStart;
    m_timeExpire = other.m_timeExpire;
    m_strContent = std::move(other.m_strContent);
    m_strRemark = std::move(other.m_strRemark);
    m_strWeather = std::move(other.m_strWeather);
    m_strState = std::move(other.m_strState);
    m_strTitle = std::move(other.m_strTitle);
}

// Compares the seven stored fields only, not m_bNewRecord or any window state.
bool CDiaryRecordDlg::SameFields(const CDiaryRecordDlg& other) const {
    return m_timeStart == other.m_timeStart && m_timeExpire == other.m_timeExpire &&
           m_strContent == other.m_strContent && m_strRemark == other.m_strRemark &&
           m_strWeather == other.m_strWeather && m_strState == other.m_strState && m_strTitle == other.m_strTitle;
}

bool CDiaryRecordDlg::Serialize(CArchive& ar) {
    // Loading returns the read's result. Storing returns whether the archive has failed, and that
    // failure may come from an earlier record, since the first error sticks.
    if (ar.IsLoading()) return Load(ar);
    Store(ar);
    return !ar.Failed();
}

// The file order is start, expire, weather, state, title, content, remark, and Load reads in the
// same order.
void CDiaryRecordDlg::Store(CArchive& ar) const {
    ar.WriteInt32(m_timeStart);
    ar.WriteInt32(m_timeExpire);
    ar.WriteString(m_strWeather);
    ar.WriteString(m_strState);
    ar.WriteString(m_strTitle);
    ar.WriteString(m_strContent);
    ar.WriteString(m_strRemark);
}

bool CDiaryRecordDlg::Load(CArchive& ar) {
    // Stops at the first failed read: the fields before it are already overwritten, and the fields
    // after it keep their previous values.
    return ar.ReadInt32(m_timeStart) && ar.ReadInt32(m_timeExpire) && ar.ReadString(m_strWeather) &&
           ar.ReadString(m_strState) && ar.ReadString(m_strTitle) && ar.ReadString(m_strContent) &&
           ar.ReadString(m_strRemark);
}

// ---------------------------------------------------------------- the editor

CDiaryRecordDlg::Controls& CDiaryRecordDlg::C() { return ControlsOf<Controls>(); }

void CDiaryRecordDlg::DoDataExchange(CDataExchange* pDX) {
    Controls& c = C();
    DDX_Control(pDX, IDC_SKIN_CLOSE, c.closeBox);
    DDX_Control(pDX, IDCANCEL, c.cancel);
    DDX_Control(pDX, IDOK, c.ok);
    DDX_Control(pDX, kWeatherList, c.weather);
    DDX_Control(pDX, kStateList, c.state);
    DDX_Control(pDX, kStartPicker, c.start);
    DDX_Control(pDX, kExpirePicker, c.expire);
    DDX_DateTimeCtrl(pDX, kStartPicker, m_timeStart);
    DDX_DateTimeCtrl(pDX, kExpirePicker, m_timeExpire);
    DDX_Text(pDX, kContentEdit, m_strContent);
    DDX_Text(pDX, kRemarkEdit, m_strRemark);
    DDX_CBString(pDX, kWeatherList, m_strWeather);
    DDX_CBString(pDX, kStateList, m_strState);
    DDX_Text(pDX, kTitleEdit, m_strTitle);
}

BOOL CDiaryRecordDlg::OnInitDialog() {
    CSkinnedDialog::OnInitDialog();
    TitleAndCentre(u"Write Diary");
    Controls& c = C();
    SetUpSkinButtons(c.ok, c.cancel, c.closeBox);
    // A new record starts now and expires a day later. These times are set before
    // UpdateData(FALSE) puts them into the pickers.
    if (m_bNewRecord) {
        m_timeStart = DiaryNow();
        m_timeExpire = OneDayLater(m_timeStart);
    }
    c.start.SetFormat(kDiaryTimeFormat);
    c.expire.SetFormat(kDiaryTimeFormat);
    // A record whose weather or state is none of the words shows the first.
    c.weather.SetCurSel(0);
    c.state.SetCurSel(0);
    UpdateData(FALSE);
    m_bLayoutReady = true;
    PlaceSkinCaptionBoxes(this, &c.closeBox);
    return TRUE;
}

// The painted title depends on m_bNewRecord.
CString CDiaryRecordDlg::PaintedTitle() const { return m_bNewRecord ? u"New Diary" : u"Modify Diary"; }
