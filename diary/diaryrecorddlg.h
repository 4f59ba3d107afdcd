// A diary record, and the record editor that writes one. The editor's dialog
// class is at the same time the record type: the diary's list holds objects
// of it, of which only the seven fields count. Copying copies exactly those
// seven fields, never window state, and a record makes no window and holds
// no control objects until it runs as the editor.
//
// Use as the editor: construct, set m_bNewRecord (and for a change copy the
// record in), DoModal(), and after IDOK copy the seven fields out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/text.h"
#include "diary/skinneddialog.h"

class CArchive;

// The pickers' display format: 09:30:00 Tuesday Jun 01, 2004.
inline constexpr const char16_t* kDiaryTimeFormat = u"HH':'mm':'ss dddd MMM dd', 'yyyy";
// Seconds since 1970 UTC now, and a time one day later, kept inside the 32
// bits the record stores.
std::int32_t DiaryNow();
std::int32_t OneDayLater(std::int32_t t);

class CDiaryRecordDlg : public CSkinnedDialog {
public:
    enum { IDD = 316 };

    explicit CDiaryRecordDlg(CWnd* pParent = nullptr);
    CDiaryRecordDlg(const CDiaryRecordDlg& other);
    CDiaryRecordDlg(CDiaryRecordDlg&& other) noexcept;
    CDiaryRecordDlg& operator=(const CDiaryRecordDlg& other);
    CDiaryRecordDlg& operator=(CDiaryRecordDlg&& other) noexcept;
    ~CDiaryRecordDlg() override;

    // Writes the record to a storing archive, or reads it from a loading one in
    // the file order: both times, then Weather, State, Title, Content, Remark.
    // Loading returns false at the first field the archive cannot give; the
    // fields read before it are set, the others are left alone.
    virtual bool Serialize(CArchive& ar);
    void Store(CArchive& ar) const;
    bool Load(CArchive& ar);

    // The seven fields compared; nothing else.
    bool SameFields(const CDiaryRecordDlg& other) const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // "New Diary" or "Modify Diary"; the window text stays "Write Diary".
    CString PaintedTitle() const override;

    bool m_bNewRecord = true;

    // Seconds since 1970-01-01 00:00:00 UTC, as the file stores them.
    std::int32_t m_timeStart = 0;
    std::int32_t m_timeExpire = 0;
    CString m_strContent;
    CString m_strRemark;
    CString m_strWeather;
    CString m_strState;
    CString m_strTitle;

    bool m_bLayoutReady = false;

private:
    // The close box, Cancel, OK, both lists and both pickers: made when the
    // editor runs, dropped with its window.
    struct Controls;
    Controls& C();

    void CopyFields(const CDiaryRecordDlg& other);
    void MoveFields(CDiaryRecordDlg& other) noexcept;
};

using CDiaryRecordList = std::vector<CDiaryRecordDlg>;
