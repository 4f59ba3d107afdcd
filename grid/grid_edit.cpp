// In-place editing of a cell: the grid's EditCell, CreateCellEditor,
// CommitCellEdit and end-of-edit handler, and the editor itself.
//
// Index: the grid's side · the editor: construction · keys and characters ·
// the end of editing · widening.
#include "grid/grid_edit.h"

#include <algorithm>

#include "grid/gridctrl.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

namespace {

bool Held(int vk) { return GetKeyState(vk) < 0; }

// The keys that end an edit and move on: Page Up to Down (33 to 40), not
// Home or End, which stay the editor's.
bool IsMovingKey(UINT key) {
    return key == VK_PRIOR || key == VK_NEXT || (key >= VK_LEFT && key <= VK_DOWN);
}

// The keys after which the grid moves on and opens the next editor.
bool MovesOn(UINT key) { return key == VK_TAB || (key >= VK_PRIOR && key <= VK_DOWN); }

// The cell's horizontal alignment as the editor's.
DWORD EditAlignment(UINT format) {
    if (format & DT_RIGHT) return ES_RIGHT;
    if (format & DT_CENTER) return ES_CENTER;
    return ES_LEFT;
}

}  // namespace

// ---------------------------------------------------------------- the grid's side
void CGridCtrl::CommitCellEdit(int row, int column, const CString& text) {
    if (text != GetCellText(row, column)) {
        MarkModified(TRUE, row, column);
        SetCellText(row, column, text);
    }
}

void CGridCtrl::EditCell(int row, int column, UINT firstChar) {
    // No focus cell (typing into an empty grid) has nowhere to scroll to.
    if (!IsValidCell(row, column)) return;
    ScrollCellIntoView(row, column);
    CRect rect;
    if (!CanEditCell(row, column) || !IsCellInView(row, column) || !CellBounds(row, column, &rect)) return;
    SendCellNotify(row, column, GVN_BEGINEDIT);
    GridItemInfo info;
    info.row = row;
    info.column = column;
    info.mask = MaskText | MaskFormat;
    if (!GetCellInfo(&info)) return;
    CreateCellEditor(rect, EditAlignment(info.format), kInPlaceEditId, row, column, info.text, firstChar);
}

CGridInPlaceEdit* CGridCtrl::CreateCellEditor(const CRect& rect, DWORD style, UINT id, int row, int column,
                                              const CString& text, UINT firstChar) {
    return CGridInPlaceEdit::Open(this, rect, style, id, row, column, text, firstChar);
}

BOOL CGridCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!hdr || wParam != kInPlaceEditId || hdr->idFrom != kInPlaceEditId || int(hdr->code) != GVN_ENDEDIT)
        return CWnd::OnNotify(wParam, lParam, result);
    OnEndInPlaceEdit(*reinterpret_cast<const GridEditNotify*>(lParam));
    if (result) *result = 0;
    return TRUE;
}

void CGridCtrl::OnEndInPlaceEdit(const GridEditNotify& notify) {
    if (!GetSafeHwnd()) return;
    const GridItemInfo& item = notify.item;
    // The owner hears of the change and may take the grid down meanwhile.
    WindowAliveGuard alive(this);
    CommitCellEdit(item.row, item.column, item.text);
    InvalidateCell(CellCoord(item.row, item.column));
    SendCellNotify(item.row, item.column, GVN_ENDEDIT);
    const UINT key = UINT(item.lParam);
    if (!alive.Alive() || !MovesOn(key)) return;
    // Spreadsheet-like entry: on to the next cell, already editing there.
    OnKeyDown(key, 1, 0);
    if (alive.Alive()) EditCell(focusCell.row, focusCell.col, key | kEditAfterKey);
}

// ---------------------------------------------------------------- the editor: construction
CGridInPlaceEdit::CGridInPlaceEdit(int row, int column, const CString& text, UINT firstChar, const CRect& rect)
    : m_row(row), m_column(column), m_initialText(text), m_exitOnArrows(firstChar != kEditByMouse), m_rect(rect) {}

CGridInPlaceEdit* CGridInPlaceEdit::Open(CWnd* grid, const CRect& rect, DWORD style, UINT id, int row, int column,
                                         const CString& text, UINT firstChar) {
    auto* editor = new CGridInPlaceEdit(row, column, text, firstChar, rect);
    // Without a window nothing would ever delete it.
    if (!editor->Start(grid, style, id, firstChar)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

bool CGridInPlaceEdit::Start(CWnd* grid, DWORD style, UINT id, UINT firstChar) {
    if (!Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | style, m_rect, grid, id)) return false;
    // The grid's own font, not the cell's.
    CGridCtrl* owner = dynamic_cast<CGridCtrl*>(grid);
    if (owner && owner->gridFont.GetSafeHandle()) SetFont(&owner->gridFont);
    SetWindowText(m_initialText);
    // From here the window may go (and this object with it) whenever other
    // code runs: focusing ends the previous editor, and the first key may
    // end this one.
    WindowAliveGuard alive(this);
    SetFocus();
    if (alive.Alive()) StartWith(firstChar);
    return true;
}

// The key or character that opened the editor decides where the caret
// starts and whether it is typed.
void CGridInPlaceEdit::StartWith(UINT firstChar) {
    WindowAliveGuard alive(this);
    const int end = GetWindowTextLength();
    if (firstChar == kEditByMouse || firstChar == VK_RETURN) {
        SetSel(end, end);
    } else if (firstChar == VK_BACK) {
        SetSel(end, end);
        // The edit control takes Backspace as a key press.
        SendMessage(WM_KEYDOWN, VK_BACK, 0);
    } else if (firstChar == VK_TAB || (firstChar & kEditAfterKey)) {
        SetSel(0, -1);
    } else {
        SetSel(0, -1);
        SendMessage(WM_CHAR, firstChar, 0);
    }
    if (alive.Alive()) SendMessage(EM_SCROLLCARET);
}

void CGridInPlaceEdit::PostNcDestroy() { delete this; }

// ---------------------------------------------------------------- keys and characters
LRESULT CGridInPlaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // Tab, Enter and Esc end editing here; the dialog must not take them.
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        if (OnKeyDown(UINT(wParam))) return 0;
        break;
    case WM_CHAR:
        OnChar(UINT(wParam), wParam, lParam);
        return 0;
    case WM_KILLFOCUS:
        OnKillFocus(wParam);
        return 0;
    default:
        break;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// Alt+letter would reach the dialog's mnemonics behind the editor's back.
BOOL CGridInPlaceEdit::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_SYSCHAR && msg->hwnd == m_hWnd) return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

bool CGridInPlaceEdit::OnKeyDown(UINT key) {
    // An editor opened by the mouse keeps the arrows for its caret unless
    // Ctrl is held.
    if (!IsMovingKey(key) || !(m_exitOnArrows || Held(VK_CONTROL))) return false;
    EndWithKey(key);
    return true;
}

void CGridInPlaceEdit::OnChar(UINT ch, WPARAM wParam, LPARAM lParam) {
    switch (ch) {
    case VK_TAB:
    case VK_RETURN:
        EndWithKey(ch);
        return;
    case VK_ESCAPE:
        // The grid then sees the text unchanged and marks nothing.
        SetWindowText(m_initialText);
        EndWithKey(ch);
        return;
    default: {
        WindowAliveGuard alive(this);
        CEdit::WindowProc(WM_CHAR, wParam, lParam);
        if (alive.Alive()) WidenToText();
        return;
    }
    }
}

void CGridInPlaceEdit::EndWithKey(UINT key) {
    m_lastKey = key;
    if (CWnd* grid = GetParent()) grid->SetFocus();
}

// ---------------------------------------------------------------- the end of editing
void CGridInPlaceEdit::OnKillFocus(WPARAM wParam) {
    WindowAliveGuard alive(this);
    CEdit::WindowProc(WM_KILLFOCUS, wParam, 0);
    if (!alive.Alive() || m_ended) return;
    m_ended = true;
    SendEndNotify();
    if (alive.Alive()) PostMessage(WM_CLOSE);
}

void CGridInPlaceEdit::SendEndNotify() {
    GridEditNotify notify;
    notify.hdr.hwndFrom = m_hWnd;
    notify.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
    notify.hdr.code = UINT(GVN_ENDEDIT);
    notify.item.row = m_row;
    notify.item.column = m_column;
    notify.item.mask = MaskText | MaskData;
    notify.item.text = GetWindowText();
    notify.item.lParam = LPARAM(m_lastKey);
    CWnd* target = GetOwner();
    if (!target) target = GetParent();
    if (target) target->SendMessage(WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

// ---------------------------------------------------------------- widening
// The text and two spaces' room: the editor grows to the right for it, up
// to the grid's right edge, and never shrinks.
void CGridInPlaceEdit::WidenToText() {
    CWnd* grid = GetParent();
    if (!grid) return;
    int width;
    {
        CClientDC dc(this);
        CFont* old = dc.SelectObject(GetFont());
        width = dc.GetTextExtent(GetWindowText() + u"  ").cx;
        if (old) dc.SelectObject(old);
    }
    if (width <= m_rect.Width()) return;
    CRect client;
    grid->GetClientRect(&client);
    const int right = std::min(m_rect.left + width, client.right);
    if (right <= m_rect.right) return;
    m_rect.right = right;
    MoveWindow(m_rect);
}
