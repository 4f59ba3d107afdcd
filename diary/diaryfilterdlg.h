// The filter dialog "Select Diary" and the filter settings it edits. Each of
// seven criteria has a switch; a record matches when every switched-on
// criterion holds. The diary window keeps one object that is never shown as
// its stored settings, and runs a fresh copy of it for each Select:
//
//     CDiaryFilterDlg dlg;
//     dlg = m_filter;                      // the settings only
//     if (dlg.DoModal() == IDOK) m_filter = dlg;
//     ... m_filter.Matches(record) for each record ...
#pragma once

#include <cstdint>

#include "platform/base/text.h"
#include "diary/skinneddialog.h"

class CDiaryRecordDlg;

class CDiaryFilterDlg : public CSkinnedDialog {
public:
    enum { IDD = 372 };

    explicit CDiaryFilterDlg(CWnd* pParent = nullptr);
    // Copies the four times, the five texts and the seven switches; nothing
    // of a window.
    CDiaryFilterDlg(const CDiaryFilterDlg& other);
    CDiaryFilterDlg& operator=(const CDiaryFilterDlg& other);
    ~CDiaryFilterDlg() override;

    // Both starting-time ends on t, both expiring-time ends one day later:
    // what the diary window stores when it sets itself up.
    void SetInitialTimes(std::int32_t t);
    // All switched-on criteria hold for the record.
    bool Matches(const CDiaryRecordDlg& record) const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Seconds since 1970 UTC; each range includes both ends.
    std::int32_t m_timeStartFrom = 0;
    std::int32_t m_timeExpireFrom = 0;
    std::int32_t m_timeStartTo = 0;
    std::int32_t m_timeExpireTo = 0;
    // Content, Remark and Title must occur in the record's field; Weather and
    // State must equal it. Case counts everywhere.
    CString m_strContent;
    CString m_strRemark;
    CString m_strWeather;
    CString m_strState;
    // The switches, one per criterion.
    BOOL m_bStartTime = FALSE;
    BOOL m_bExpireTime = FALSE;
    BOOL m_bWeather = FALSE;
    BOOL m_bState = FALSE;
    BOOL m_bContent = FALSE;
    BOOL m_bRemark = FALSE;
    BOOL m_bTitle = FALSE;
    CString m_strTitle;

    bool m_bLayoutReady = false;

private:
    // Cancel, OK, the close box, both lists and the four pickers: made when
    // the dialog runs, dropped with its window.
    struct Controls;
    Controls& C();

    // A tick box was clicked: its inputs follow its tick.
    void OnTickBox(int boxId);
    void CopySettings(const CDiaryFilterDlg& other);
};
