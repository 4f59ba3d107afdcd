// The edit control: single-line (scrolling sideways with ES_AUTOHSCROLL,
// otherwise refusing text that would not fit the box) and multi-line
// (lines wrap at the box's width, "\r\n" separates lines, the vertical
// scroll bar follows the text, Enter makes a new line only with
// ES_WANTRETURN when the edit sits in a dialog).
//
// The caret is a one-pixel bar at the caret position, drawn while the edit
// has the focus. Selection: mouse drag, Shift with the movement keys,
// double click for a word, Ctrl+A for all; a selection made by hand is
// offered as the display's PRIMARY selection, and a middle click pastes
// that. Ctrl+C/X/V and Ctrl+Z (one level of undo, which a second undo takes
// back). A disabled or read-only edit takes the static colours; disabled
// text is grey.
//
// Length: text the program sets is never cut; a multi-line edit takes any
// length typed or pasted; a one-line edit stops typing and pasting at its
// limit (kDefaultLineLimit or SetLimitText), and what it refuses beeps and
// sends EN_MAXTEXT.
//
// Index: creation and API · messages · keys · mouse · editing · layout ·
// painting.
#pragma once

#include "platform/backend/backend.h"
#include "platform/controls/ctrlconst.h"
#include "platform/win/wnd.h"

struct EditState;

// Typing and pasting stop here in a one-line edit unless SetLimitText says
// otherwise; a multi-line edit and the program's own text have no bound.
constexpr int kDefaultLineLimit = 30000;
constexpr int kNoTextLimit = 0x7FFFFFFE;

class CEdit : public CWnd {
public:
    using CWnd::Create;  // keep the generic form reachable beside this one
    BOOL Create(DWORD style, const CRect& rect, CWnd* parent, UINT id);

    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void ReplaceSel(const char16_t* text, BOOL canUndo = FALSE);
    void SetLimitText(UINT max);
    BOOL CanUndo() const;
    BOOL Undo();
    void EmptyUndoBuffer();
    BOOL GetModify() const;
    void SetModify(BOOL modified = TRUE);
    int GetLineCount() const;
    int GetFirstVisibleLine() const;
    int LineIndex(int line = -1) const;
    int LineFromChar(int index = -1) const;
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    void Copy() { SendMessage(WM_COPY); }
    void Cut() { SendMessage(WM_CUT); }
    void Paste() { SendMessage(WM_PASTE); }
    void Clear() { SendMessage(WM_CLEAR); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:

private:
    struct Line {
        int start;
        int end;    // the line's text ends here (break characters excluded)
    };
    EditState& S() const;
    bool Multi() const;
    CRect FormatRect() const;
    int LineHeight() const;
    std::vector<Line> Layout() const;
    int LineOf(const std::vector<Line>& lines, int pos) const;
    CPoint PosFromChar(int pos) const;
    int CharFromPoint(CPoint pt) const;
    int VisibleLines() const;
    int TextWidth(int from, int to) const;

    // Handlers, named after their messages.
    UINT OnGetDlgCode(const MSG* msg);
    LRESULT OnCreate(const CREATESTRUCT* cs);
    LRESULT OnSetText(const char16_t* text);
    void OnMouseMove(CPoint pt);
    void OnLButtonUp();
    void OnAutoScroll();   // WM_TIMER while a drag selects past the edge
    static constexpr UINT_PTR kAutoScrollTimer = 1;
    static constexpr UINT kAutoScrollMs = 50;
    void OnMButtonDown(CPoint pt);
    void OfferPrimary();
    void OnCaptureChanged();
    void OnSetFocus();
    void OnKillFocus();
    void OnSize();
    void OnMouseWheel(int delta);
    void OnCut();
    void OnClear();
    BOOL OnUndo();
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    void OnSetSel(int start, int end);
    void OnReplaceSel(const char16_t* text, bool canUndo);
    LRESULT OnLineIndex(int line) const;
    LRESULT OnLineFromChar(int pos) const;
    LRESULT OnLineLength(int pos) const;
    LRESULT OnSetReadOnly(bool readOnly);
    void OnKeyDown(UINT vk);
    void OnChar(char16_t ch);
    void OnLButtonDown(CPoint pt, bool dbl);
    void OnVScroll(UINT code, int pos);
    void OnPaint();

    void MoveCaret(int pos, bool extend);
    // byUser: typed or pasted, so the length and width limits apply.
    bool Insert(CString text, bool undoable, bool byUser);
    int InputLimit() const;
    bool RefuseInput();   // false when the window died on the way
    void DeleteRange(int from, int to);
    void DeleteSelection();
    void SaveUndo();
    void Changed();
    void EnsureCaretVisible();
    void UpdateScrollBar();
    void CopySelection();
    void PasteClipboard();
    bool ReadPasted(ClipboardRead result);
    int PrevChar(int pos) const;
    int NextChar(int pos) const;
    int PrevWord(int pos) const;
    int NextWord(int pos) const;
};
