// CGridInPlaceEdit: the one-line editor a cell's text is edited in, a child
// of the grid over the cell. It owns itself: when it loses the focus it
// tells the grid its text and the key that ended it, closes, and deletes
// itself once its window is gone; the grid keeps no pointer to it.
//
// Life: EditCell -> CreateCellEditor -> constructed, focused, first key ->
// typing (widening) -> Tab / Enter / Esc / a navigation key sends the focus
// to the grid -> WM_KILLFOCUS -> GridEditNotify to the grid -> WM_CLOSE
// posted -> destroyed -> PostNcDestroy deletes it. A Tab or navigation key
// makes the grid open the next editor inside that notification.
#pragma once

#include "grid/celldata.h"
#include "platform/controls/edit.h"

// Every cell editor has this control identifier; the grid answers the end
// notification only from it.
constexpr UINT kInPlaceEditId = 8;

// First "characters" that are not typed text. The mouse opens an editor in
// which the arrows move the caret.
constexpr UINT kEditByMouse = 1;
// Added to the navigation key an editor ended with when the grid opens the
// next one: such an editor starts with its text selected. Without the mark
// the keys' codes (33 to 40) would be taken for the typed characters with
// the same codes, "!" to "(", and those would be lost.
constexpr UINT kEditAfterKey = 0x10000;

// What the editor tells the grid when editing ends: the cell, its final text
// (MaskText) and the key that ended editing (MaskData, in lParam; 0 when
// the focus simply went elsewhere).
struct GridEditNotify {
    NMHDR hdr;
    GridItemInfo item;
};

class CGridInPlaceEdit : public CEdit {
public:
    // Makes an editor over `rect` (grid client coordinates) as a child of
    // the grid, focuses it and applies the first character; null when the
    // window cannot be made. The editor may already be gone when this
    // returns (the first key can end it): callers keep nothing.
    static CGridInPlaceEdit* Open(CWnd* grid, const CRect& rect, DWORD style, UINT id, int row, int column,
                                  const CString& text, UINT firstChar);

    int Row() const { return m_row; }
    int Column() const { return m_column; }
    // Where the editor stands now; it only grows.
    const CRect& Rect() const { return m_rect; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void PostNcDestroy() override;

private:
    CGridInPlaceEdit(int row, int column, const CString& text, UINT firstChar, const CRect& rect);
    bool Start(CWnd* grid, DWORD style, UINT id, UINT firstChar);
    void StartWith(UINT firstChar);
    // Handlers; OnKeyDown is true when the key ended editing.
    bool OnKeyDown(UINT key);
    void OnChar(UINT ch, WPARAM wParam, LPARAM lParam);
    void OnKillFocus(WPARAM wParam);
    // Records the key and hands the focus back to the grid, which ends editing.
    void EndWithKey(UINT key);
    void SendEndNotify();
    void WidenToText();

    int m_row;
    int m_column;
    CString m_initialText;
    UINT m_lastKey = 0;
    bool m_exitOnArrows;
    CRect m_rect;
    // The focus can be taken twice on the way out (the next editor is
    // focused while this one is still losing it); the grid hears once.
    bool m_ended = false;
};
