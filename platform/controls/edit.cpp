/*
 * A self-drawn edit box. Each window keeps its text, selection, one-step undo snapshot, scroll
 * position and cached wrapping in an EditState, looked up by window handle and dropped on
 * WM_NCDESTROY. WindowProc sends messages to the handlers below. The public CEdit methods only
 * send the same EM_ messages, so outside callers and the control share one path. Typing, pasting,
 * cutting and deleting go through Insert or DeleteRange, which update the text and caret and then
 * call Changed to mark the box modified, scroll, repaint and notify the parent. Layout splits the
 * text into display lines, which keys, hit testing, scrolling and painting all use.
 */
#include "platform/controls/edit.h"

#include <algorithm>

#include "platform/controls/ctrlutil.h"
#include "platform/controls/dialog.h"
#include "platform/controls/msgbox.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/user.h"
#include "platform/win/window_alive.h"

// Positions are UTF-16 indexes into text. The anchor is the fixed end of the selection and the
// caret is the moving end, so the anchor may lie after the caret; code takes the min and max
// wherever it needs ordered bounds.
struct EditState {
    CString text;
    int anchor = 0;
    int caret = 0;
    int scrollX = 0;     // single-line: pixels scrolled sideways
    int firstLine = 0;   // multi-line: first visible line
    // Holds a single snapshot; OnUndo swaps it with the live values, so a second undo restores
    // what the first one removed.
    CString undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
    bool canUndo = false;
    bool modified = false;
    int limit = -1;      // what typing and pasting may fill; -1: the style's default
    bool selecting = false;
    CPoint dragPoint;    // where the selecting pointer last was
    // The pixel x that vertical moves aim for, or -1 when unset. Up, Down, PgUp and PgDn keep it;
    // every other key and every click resets it. This lets the caret pass through a short line and
    // return to its old column.
    int desiredX = -1;   // kept across Up/Down
    // The values last given to the scroll bar, -1 before the first update; UpdateScrollBar
    // compares against them and skips SetScrollInfo when nothing changed.
    int barMax = -1, barPage = -1, barPos = -1;
    bool vbar = false;   // created with WS_VSCROLL
    // The last wrapping, reused while text, width and style stay the same.
    CString layoutText;
    // Starts at -1 so the first Layout call can never reuse the empty cache.
    int layoutWidth = -1;
    DWORD layoutStyle = 0;
    // Stored as start/end pairs and copied back into Line values whenever the cache is reused.
    std::vector<std::pair<int, int>> layout;
};
using EditStates = ControlStateTable<EditState>;

namespace {
// Only space, tab, CR and LF separate words; punctuation counts as part of a word, so
// double-clicking in "a,b" selects all three characters.
bool IsWordChar(char16_t c) { return c != u' ' && c != u'\t' && c != u'\r' && c != u'\n'; }

// A measuring context with the edit's font.
class MeasureDC : public CDC {
public:
    explicit MeasureDC(const CWnd* w) { SelectObject(ControlFont(w)); }
};
}  // namespace

// ---------------------------------------------------------------- creation and API

BOOL CEdit::Create(DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    EnsureControlClasses();
    // WS_CHILD is always added and the box starts empty; the control classes must be registered
    // before CreateEx can find WC_EDIT.
    return CWnd::CreateEx(0, WC_EDIT, u"", style | WS_CHILD, rect, parent, id);
}


// Every handler reaches the per-window state through this lookup by m_hWnd.
EditState& CEdit::S() const { return EditStates::Of(m_hWnd); }
bool CEdit::Multi() const { return (GetStyle() & ES_MULTILINE) != 0; }

void CEdit::GetSel(int& start, int& end) const {
    // Through the out-parameters: the packed result only holds 16-bit positions.
    DWORD a = 0, b = 0;
    ::SendMessage(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    start = int(a);
    end = int(b);
}
// The BOOL argument is ignored. OnSetSel gives the meaning: a negative start removes the
// selection, and an end of -1 or past the text selects up to the end.
void CEdit::SetSel(int start, int end, BOOL) { ::SendMessage(m_hWnd, EM_SETSEL, WPARAM(start), LPARAM(end)); }
void CEdit::ReplaceSel(const char16_t* text, BOOL canUndo) {
    ::SendMessage(m_hWnd, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
}
// OnKeyDown-independent: a limit of 0 becomes kNoTextLimit, and larger values are clamped to it by
// the EM_LIMITTEXT handler.
void CEdit::SetLimitText(UINT max) { ::SendMessage(m_hWnd, EM_LIMITTEXT, max, 0); }
BOOL CEdit::CanUndo() const { return BOOL(::SendMessage(m_hWnd, EM_CANUNDO, 0, 0)); }
BOOL CEdit::Undo() { return BOOL(SendMessage(EM_UNDO)); }
void CEdit::EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
BOOL CEdit::GetModify() const { return BOOL(::SendMessage(m_hWnd, EM_GETMODIFY, 0, 0)); }
void CEdit::SetModify(BOOL modified) { SendMessage(EM_SETMODIFY, modified); }
int CEdit::GetLineCount() const { return int(::SendMessage(m_hWnd, EM_GETLINECOUNT, 0, 0)); }
int CEdit::GetFirstVisibleLine() const { return int(::SendMessage(m_hWnd, EM_GETFIRSTVISIBLELINE, 0, 0)); }
int CEdit::LineIndex(int line) const { return int(::SendMessage(m_hWnd, EM_LINEINDEX, WPARAM(line), 0)); }
int CEdit::LineFromChar(int index) const { return int(::SendMessage(m_hWnd, EM_LINEFROMCHAR, WPARAM(index), 0)); }
BOOL CEdit::SetReadOnly(BOOL readOnly) { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }

// ---------------------------------------------------------------- messages

LRESULT CEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handled cases return without reaching CWnd::WindowProc. The cases that break fall through to
    // default handling: a WM_TIMER with another id, the wheel in a one-line box, and WM_NCDESTROY
    // after the state is dropped.
    switch (message) {
    case WM_GETDLGCODE: return OnGetDlgCode(reinterpret_cast<const MSG*>(lParam));
    case WM_CREATE: return OnCreate(reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_PAINT: OnPaint(); return 0;
    // Reports the erase as done so no separate erase happens; OnPaint draws the whole client area.
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return OnSetText(reinterpret_cast<const char16_t*>(lParam));
    case WM_GETTEXT: return CopyTextOut(S().text, wParam, lParam);
    case WM_GETTEXTLENGTH: return LRESULT(S().text.size());
    case WM_KEYDOWN: OnKeyDown(UINT(wParam)); return 0;
    case WM_CHAR: OnChar(char16_t(wParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE: OnMouseMove(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_LBUTTONUP: OnLButtonUp(); return 0;
    case WM_TIMER:
        if (wParam != kAutoScrollTimer) break;
        OnAutoScroll();
        return 0;
    case WM_MBUTTONDOWN: OnMButtonDown(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))); return 0;
    case WM_CAPTURECHANGED: OnCaptureChanged(); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_ENABLE: Invalidate(FALSE); return 0;
    case WM_SIZE: OnSize(); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wParam), short(HIWORD(wParam))); return 0;
    case WM_MOUSEWHEEL:
        if (!Multi()) break;
        OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return 0;
    case WM_COPY: CopySelection(); return 0;
    case WM_CUT: OnCut(); return 0;
    case WM_PASTE: PasteClipboard(); return 0;
    case WM_CLEAR: OnClear(); return 0;
    case WM_UNDO:
    case EM_UNDO: return OnUndo();
    case EM_CANUNDO: return S().canUndo;
    case EM_EMPTYUNDOBUFFER: S().canUndo = false; return 0;
    case EM_GETSEL: return OnGetSel(reinterpret_cast<DWORD*>(wParam), reinterpret_cast<DWORD*>(lParam));
    // wParam goes through intptr_t so that a start of -1 stays negative after the cast.
    case EM_SETSEL: OnSetSel(int(std::intptr_t(wParam)), int(lParam)); return 0;
    case EM_REPLACESEL: OnReplaceSel(reinterpret_cast<const char16_t*>(lParam), wParam != 0); return 0;
    case EM_GETMODIFY: return S().modified;
    case EM_SETMODIFY: S().modified = wParam != 0; return 0;
    case EM_LIMITTEXT:
        // A request of 0 means no limit, and requests above kNoTextLimit are clamped to it.
        // Example: 50 stores 50.
        S().limit = wParam ? int(std::min<WPARAM>(wParam, WPARAM(kNoTextLimit))) : kNoTextLimit;
        return 0;
    // A one-line box always reports one line, since Layout returns a single line for it.
    case EM_GETLINECOUNT: return LRESULT(Layout().size());
    case EM_GETFIRSTVISIBLELINE: return Multi() ? S().firstLine : 0;
    case EM_LINEINDEX: return OnLineIndex(int(std::intptr_t(wParam)));
    case EM_LINEFROMCHAR: return OnLineFromChar(int(std::intptr_t(wParam)));
    case EM_LINELENGTH: return OnLineLength(int(std::intptr_t(wParam)));
    case EM_SETREADONLY: return OnSetReadOnly(wParam != 0);
    case EM_SCROLLCARET:
        EnsureCaretVisible();
        Invalidate(FALSE);
        return TRUE;
    // Once the state is dropped, handlers that can still run afterwards must check EditStates::Has
    // before calling S().
    case WM_NCDESTROY: EditStates::Drop(m_hWnd); break;
    default: break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

UINT CEdit::OnGetDlgCode(const MSG* msg) {
    // A one-line box takes characters and arrows and leaves Enter, Tab and Esc to the dialog. A
    // multi-line box claims every key except the ones excluded below.
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!Multi()) return code;
    code |= DLGC_WANTALLKEYS;
    if (msg && msg->message == WM_KEYDOWN) {
        // Enter belongs to the dialog unless the edit wants it; Esc and Tab
        // always do.
        if ((msg->wParam == VK_RETURN && !(GetStyle() & ES_WANTRETURN)) || msg->wParam == VK_ESCAPE ||
            msg->wParam == VK_TAB)
            code &= ~DLGC_WANTALLKEYS;
    }
    return code;
}

LRESULT CEdit::OnCreate(const CREATESTRUCT* cs) {
    // The creation text (a template's) is the first content.
    S().vbar = cs && (cs->style & WS_VSCROLL);
    // A name that is a resource ordinal rather than a pointer is not text and is skipped.
    if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) OnSetText(cs->lpszName);
    return 0;
}

LRESULT CEdit::OnSetText(const char16_t* text) {
    EditState& s = S();
    // A null pointer empties the box.
    s.text = text ? CString(text) : CString();
    if (!Multi()) {
        // A one-line box keeps only the first line. Example: "ab\r\ncd" becomes "ab".
        auto br = s.text.find_first_of(u"\r\n");
        if (br != CString::npos) s.text.resize(br);
    }
    // Setting text resets the selection, scroll, undo and modified flag. It does not call Changed,
    // so the parent gets no EN_UPDATE or EN_CHANGE.
    s.anchor = s.caret = 0;
    s.scrollX = 0;
    s.firstLine = 0;
    s.canUndo = false;
    s.modified = false;
    UpdateScrollBar();
    Invalidate(FALSE);
    return TRUE;
}

void CEdit::OnMouseMove(CPoint pt) {
    EditState& s = S();
    if (!s.selecting) return;
    s.dragPoint = pt;
    // Only the caret follows the pointer; the anchor set at button down stays put, which extends
    // the selection.
    s.caret = CharFromPoint(pt);
    EnsureCaretVisible();
    Invalidate(FALSE);
    // Past the text's edge the selection goes on growing, and the text
    // scrolling, while the pointer holds still there.
    CRect fr = FormatRect();
    // The test uses the axis that can scroll: vertical for a multi-line box, horizontal for a
    // one-line box.
    bool outside = Multi() ? (pt.y < fr.top || pt.y >= fr.bottom) : (pt.x < fr.left || pt.x >= fr.right);
    // Each tick, OnAutoScroll maps the stored dragPoint again. Because scrolling moved the text
    // under that point, each tick reaches a position further out, and EnsureCaretVisible scrolls
    // one more step.
    if (outside) SetTimer(kAutoScrollTimer, kAutoScrollMs, nullptr);
    else KillTimer(kAutoScrollTimer);
}

void CEdit::OnAutoScroll() {
    EditState& s = S();
    // The timer can still fire after the drag ended some other way; it stops itself here.
    if (!s.selecting) {
        KillTimer(kAutoScrollTimer);
        return;
    }
    s.caret = CharFromPoint(s.dragPoint);
    EnsureCaretVisible();
    Invalidate(FALSE);
}

void CEdit::OnLButtonUp() {
    // Killed before the selecting check, so a stray timer stops even when no drag is running.
    KillTimer(kAutoScrollTimer);
    if (!S().selecting) return;
    S().selecting = false;
    // Releases capture only if this window holds it, so another window's capture is left alone.
    if (GetCapture() == this) ::ReleaseCapture();
    OfferPrimary();
}

// A middle click pastes the selected text of any program (the PRIMARY
// selection) where it is clicked.
void CEdit::OnMButtonDown(CPoint pt) {
    if (GetFocus() != this) {
        // SetFocus can lead to notifications that destroy this window; the guard detects that
        // before the state is touched.
        WindowAliveGuard alive(this);
        SetFocus();
        if (!alive.Alive()) return;
    }
    // A read-only or disabled box still takes the focus but gets no paste.
    if ((GetStyle() & ES_READONLY) || !IsWindowEnabled()) return;
    CString t;
    Backend* b = GetBackend();
    if (!b || !ReadPasted(b->ReadPrimaryText(&t))) return;
    // The caret collapses at the click point, so the pasted text lands there instead of replacing
    // the current selection.
    MoveCaret(CharFromPoint(pt), false);
    Insert(t, true, true);
}

// Selecting text by hand makes it the PRIMARY selection, as every program
// on the display does; a password is never offered.
void CEdit::OfferPrimary() {
    EditState& s = S();
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    // An empty selection, or any selection in a password box, offers nothing.
    if (lo == hi || (GetStyle() & ES_PASSWORD)) return;
    if (Backend* b = GetBackend()) b->SetPrimaryText(s.text.substr(std::size_t(lo), std::size_t(hi - lo)));
}

void CEdit::OnCaptureChanged() {
    // Also arrives while the window is being torn down, its state gone.
    if (!EditStates::Has(m_hWnd)) return;
    S().selecting = false;
    KillTimer(kAutoScrollTimer);
}

void CEdit::OnSetFocus() {
    WindowAliveGuard alive(this);
    Invalidate(FALSE);
    NotifyDialogFocus(this);
    // NotifyDialogFocus can destroy the window, so EN_SETFOCUS is sent only if it survived.
    if (alive.Alive()) NotifyParent(this, EN_SETFOCUS);
}

void CEdit::OnKillFocus() {
    Invalidate(FALSE);
    NotifyParent(this, EN_KILLFOCUS);
}

void CEdit::OnSize() {
    UpdateScrollBar();
    Invalidate(FALSE);
}

void CEdit::OnMouseWheel(int delta) {
    // One notch (WHEEL_DELTA) moves three lines, and a positive delta scrolls up. Example: delta
    // 120 gives -3, which means three SB_LINEUP. The integer division drops partial notches: a
    // delta of 60 gives 0.
    int lines = -delta / WHEEL_DELTA * 3;
    for (int i = 0; i < std::abs(lines); ++i) OnVScroll(lines < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
}

void CEdit::OnCut() {
    if (GetStyle() & ES_READONLY) return;
    // In a password box CopySelection copies nothing, but the selection is still deleted.
    CopySelection();
    DeleteSelection();
}

void CEdit::OnClear() {
    if (!(GetStyle() & ES_READONLY)) DeleteSelection();
}

BOOL CEdit::OnUndo() {
    EditState& s = S();
    if (!s.canUndo) return FALSE;
    // Swapping, rather than copying, makes the old state the new snapshot, so undo also works as
    // redo.
    std::swap(s.text, s.undoText);
    std::swap(s.anchor, s.undoAnchor);
    std::swap(s.caret, s.undoCaret);
    // The restored positions are clamped to the restored text's length.
    s.anchor = std::min<int>(s.anchor, int(s.text.size()));
    s.caret = std::min<int>(s.caret, int(s.text.size()));
    // Changed marks the box modified even though the text went back to an earlier state.
    Changed();
    return TRUE;
}

LRESULT CEdit::OnGetSel(DWORD* start, DWORD* end) const {
    EditState& s = S();
    DWORD a = DWORD(std::min(s.anchor, s.caret)), b = DWORD(std::max(s.anchor, s.caret));
    if (start) *start = a;
    if (end) *end = b;
    // MAKELPARAM keeps only the low 16 bits of each end; callers that need larger positions read
    // the pointers, as GetSel does.
    return LRESULT(MAKELPARAM(int(a), int(b)));
}

void CEdit::OnSetSel(int a, int b) {
    EditState& s = S();
    int n = int(s.text.size());
    if (a < 0) {
        // When start is negative, end is ignored and the selection collapses at the caret.
        s.anchor = s.caret;   // -1 takes the selection away
    } else {
        // Example: SetSel(0, -1) selects all. SetSel(5, 2) leaves a backward selection with the
        // caret at 2.
        if (b < 0 || b > n) b = n;
        s.anchor = std::clamp(a, 0, n);
        s.caret = std::clamp(b, 0, n);
    }
    EnsureCaretVisible();
    Invalidate(FALSE);
}

void CEdit::OnReplaceSel(const char16_t* text, bool canUndo) {
    // Program replacements pass byUser false: the text limit and width fitting are skipped, but
    // line breaks are still normalized.
    Insert(text ? CString(text) : CString(), canUndo, false);
}

LRESULT CEdit::OnLineIndex(int line) const {
    auto lines = Layout();
    // Any negative line means the caret's line; a line past the last one returns -1.
    if (line < 0) line = LineOf(lines, S().caret);
    return line < int(lines.size()) ? lines[std::size_t(line)].start : -1;
}

LRESULT CEdit::OnLineFromChar(int pos) const { return LineOf(Layout(), pos < 0 ? S().caret : pos); }

LRESULT CEdit::OnLineLength(int pos) const {
    auto lines = Layout();
    int l = LineOf(lines, pos < 0 ? S().caret : pos);
    // Measures the display line that holds pos, so for wrapped text this is one wrapped segment,
    // not the whole paragraph.
    return lines[std::size_t(l)].end - lines[std::size_t(l)].start;
}

LRESULT CEdit::OnSetReadOnly(bool readOnly) {
    // The first argument is removed from the style and the second is added.
    ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    Invalidate(FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- keys

void CEdit::OnKeyDown(UINT vk) {
    if (!IsWindowEnabled()) return;   // a disabled box may keep the focus, never the keys
    WindowAliveGuard alive(this);     // copying and pasting notify the parent
    EditState& s = S();
    // The modifier states are read when the key is handled.
    bool shift = IsKeyDown(VK_SHIFT);
    bool ctrl = IsKeyDown(VK_CONTROL);
    // Recorded before the key acts. They are used both to collapse an existing selection and, at
    // the end, to see whether the selection changed.
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    bool keepX = false;
    switch (vk) {
    case VK_LEFT:
        // With a selection and no modifiers, Left collapses to the selection's start. Otherwise it
        // steps one character (CR LF counts as one) or one word back from the caret, extending the
        // selection if Shift is held.
        if (lo != hi && !shift && !ctrl) MoveCaret(lo, false);
        else MoveCaret(ctrl ? PrevWord(s.caret) : PrevChar(s.caret), shift);
        break;
    case VK_RIGHT:
        if (lo != hi && !shift && !ctrl) MoveCaret(hi, false);
        else MoveCaret(ctrl ? NextWord(s.caret) : NextChar(s.caret), shift);
        break;
    case VK_HOME:
        // Ctrl, or a one-line box, goes to the start of the text; otherwise Home goes to the start
        // of the caret's display line, which can be a wrapped segment.
        if (ctrl || !Multi()) MoveCaret(0, shift);
        else {
            auto lines = Layout();
            MoveCaret(lines[std::size_t(LineOf(lines, s.caret))].start, shift);
        }
        break;
    case VK_END:
        if (ctrl || !Multi()) MoveCaret(int(s.text.size()), shift);
        else {
            auto lines = Layout();
            // A line's end is just before its CR/LF or at its wrap cut.
            MoveCaret(lines[std::size_t(LineOf(lines, s.caret))].end, shift);
        }
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        if (!Multi()) {
            // In a one-line box Up and Down act like Left and Right, while PgUp and PgDn do
            // nothing.
            if (vk == VK_UP) MoveCaret(PrevChar(s.caret), shift);
            else if (vk == VK_DOWN) MoveCaret(NextChar(s.caret), shift);
            break;
        }
        auto lines = Layout();
        int line = LineOf(lines, s.caret);
        // A page step keeps one line of context. Example: 10 visible lines give a step of 9.
        int step = (vk == VK_UP || vk == VK_DOWN) ? 1 : std::max(1, VisibleLines() - 1);
        int target = (vk == VK_UP || vk == VK_PRIOR) ? line - step : line + step;
        target = std::clamp(target, 0, int(lines.size()) - 1);
        CPoint p = PosFromChar(s.caret);
        // The column from the first vertical move is reused, so the caret returns to it on longer
        // lines.
        int x = s.desiredX >= 0 ? s.desiredX : p.x;
        int y = p.y + (target - line) * LineHeight() + LineHeight() / 2;
        // The point may lie outside the visible lines; CharFromPoint clamps by line.
        Line ln = lines[std::size_t(target)];
        int best = ln.start;
        CRect fr = FormatRect();
        int bestDist = 1 << 30;
        // Tries every boundary on the target line and picks the one nearest to x; on ties the
        // earlier position wins. The x values ignore scrollX, which only a one-line box uses.
        for (int i = ln.start; i <= ln.end; ++i) {
            int cx = fr.left + TextWidth(ln.start, i);
            int d = std::abs(cx - x);
            if (d < bestDist) {
                bestDist = d;
                best = i;
            }
        }
        (void)y;
        s.desiredX = x;
        // keepX stops the reset of desiredX after the switch.
        keepX = true;
        MoveCaret(best, shift);
        break;
    }
    case VK_DELETE:
        if (GetStyle() & ES_READONLY) break;
        // Shift+Delete cuts.
        if (shift) {
            CopySelection();
            DeleteSelection();
        } else if (lo != hi) {
            DeleteSelection();
        } else if (s.caret < int(s.text.size())) {
            // DeleteRange saves no undo, so the snapshot is taken here first.
            SaveUndo();
            DeleteRange(s.caret, NextChar(s.caret));
        }
        break;
    case VK_BACK:
        if (GetStyle() & ES_READONLY) break;
        if (lo != hi) DeleteSelection();
        else if (s.caret > 0) {
            SaveUndo();
            DeleteRange(PrevChar(s.caret), s.caret);
        }
        break;
    case VK_INSERT:
        // Ctrl+Insert copies and Shift+Insert pastes.
        if (ctrl) CopySelection();
        else if (shift) PasteClipboard();
        break;
    case VK_RETURN:
        // Enter adds a line break only in a writable multi-line box; in a one-line box
        // OnGetDlgCode leaves it to the dialog.
        if (Multi() && !(GetStyle() & ES_READONLY)) Insert(u"\r\n", true, true);
        break;
    default:
        // Shortcuts are sent as messages, so they take the same handlers as WM_COPY, WM_CUT,
        // WM_PASTE and EM_UNDO sent from outside, including the read-only checks in OnCut and
        // PasteClipboard.
        if (ctrl && !shift) {
            switch (vk) {
            case 'A':
                s.anchor = 0;
                s.caret = int(s.text.size());
                EnsureCaretVisible();
                Invalidate(FALSE);
                break;
            case 'C': SendMessage(WM_COPY); break;
            case 'X': SendMessage(WM_CUT); break;
            case 'V': SendMessage(WM_PASTE); break;
            case 'Z': SendMessage(EM_UNDO); break;
            default: break;
            }
        }
        break;
    }
    // Copying, pasting or a notification may have destroyed the window; its state must not be
    // touched after that.
    if (!alive.Alive()) return;
    if (!keepX) S().desiredX = -1;
    // Shift with a movement key, or Ctrl+A, selected something new.
    if (std::make_pair(std::min(s.anchor, s.caret), std::max(s.anchor, s.caret)) != std::make_pair(lo, hi))
        OfferPrimary();
}

void CEdit::OnChar(char16_t ch) {
    if (ch < 0x20 || ch == 0x7F || !IsWindowEnabled()) return;   // control keys are handled on key down
    // Ctrl alone means a shortcut, already handled on key down. Ctrl with Alt still types, so
    // characters from AltGr layouts get through.
    if (IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) return;
    DWORD style = GetStyle();
    if (style & ES_READONLY) return;
    // Only ASCII digits pass in a number box.
    if ((style & ES_NUMBER) && !(ch >= u'0' && ch <= u'9')) return;
    CString t(1, ch);
    // Only ASCII letters change case, which differ by 32. With both case styles set, the second
    // assignment decides, so the result is lower case.
    if (style & ES_UPPERCASE) t[0] = (ch >= u'a' && ch <= u'z') ? char16_t(ch - 32) : ch;
    if (style & ES_LOWERCASE) t[0] = (ch >= u'A' && ch <= u'Z') ? char16_t(ch + 32) : ch;
    Insert(t, true, true);
}

// ---------------------------------------------------------------- mouse

void CEdit::OnLButtonDown(CPoint pt, bool dbl) {
    if (GetFocus() != this) {
        WindowAliveGuard alive(this);
        SetFocus();
        if (!alive.Alive()) return;
    }
    EditState& s = S();
    int pos = CharFromPoint(pt);
    if (dbl) {
        // Grows both ways over word characters from the hit position. A click between two
        // separators selects nothing and leaves the caret there.
        int a = pos, b = pos;
        while (a > 0 && IsWordChar(s.text[std::size_t(a - 1)])) --a;
        while (b < int(s.text.size()) && IsWordChar(s.text[std::size_t(b)])) ++b;
        s.anchor = a;
        s.caret = b;
    } else if (IsKeyDown(VK_SHIFT)) {
        s.caret = pos;
    } else {
        s.anchor = s.caret = pos;
    }
    s.desiredX = -1;
    // With capture held, OnMouseMove keeps extending the selection until the button is released.
    s.selecting = true;
    SetCapture();
    EnsureCaretVisible();
    Invalidate(FALSE);
}

void CEdit::OnVScroll(UINT code, int pos) {
    if (!Multi()) return;
    EditState& s = S();
    int count = int(Layout().size());
    int page = VisibleLines();
    // The highest first line that still fills a page. Example: 30 lines with 10 visible gives 20.
    int maxFirst = std::max(0, count - page);
    int first = s.firstLine;
    switch (code) {
    case SB_LINEUP: --first; break;
    case SB_LINEDOWN: ++first; break;
    case SB_PAGEUP: first -= std::max(1, page - 1); break;
    case SB_PAGEDOWN: first += std::max(1, page - 1); break;
    case SB_THUMBTRACK:
    // The thumb position is used as a line number; the clamp below keeps it in range.
    case SB_THUMBPOSITION: first = pos; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = maxFirst; break;
    // Other codes, such as SB_ENDSCROLL, change nothing.
    default: return;
    }
    first = std::clamp(first, 0, maxFirst);
    if (first != s.firstLine) {
        s.firstLine = first;
        UpdateScrollBar();
        Invalidate(FALSE);
    }
}

// ---------------------------------------------------------------- editing

void CEdit::MoveCaret(int pos, bool extend) {
    EditState& s = S();
    // Clamped to the text. Without extend, the anchor follows, collapsing the selection.
    s.caret = std::clamp(pos, 0, int(s.text.size()));
    if (!extend) s.anchor = s.caret;
    EnsureCaretVisible();
    Invalidate(FALSE);
}

void CEdit::SaveUndo() {
    EditState& s = S();
    // Each new edit overwrites the one snapshot, so only the last change can be undone.
    s.undoText = s.text;
    s.undoAnchor = s.anchor;
    s.undoCaret = s.caret;
    s.canUndo = true;
}

int CEdit::InputLimit() const {
    int limit = S().limit;
    if (limit >= 0) return limit;
    // A multi-line box holds whatever is typed or pasted (record texts have
    // no length of their own); a one-line box keeps the customary bound.
    return Multi() ? kNoTextLimit : kDefaultLineLimit;
}

// Beeps and sends EN_MAXTEXT. It returns false if the parent's handling destroyed the window, and
// callers then stop without touching the state.
bool CEdit::RefuseInput() {
    // Refused input is never dropped silently: the user hears it, the parent
    // is told.
    MessageBeep(0);
    WindowAliveGuard alive(this);
    NotifyParent(this, EN_MAXTEXT);
    return alive.Alive();
}

// Replaces the selection with t after line breaks, the text limit and, for a fixed-width one-line
// box, the visible width have cut it down. It returns false when nothing changed or the window was
// destroyed.
bool CEdit::Insert(CString t, bool undoable, bool byUser) {
    EditState& s = S();
    if (!Multi()) {
        auto br = t.find_first_of(u"\r\n");
        // A one-line box keeps t only up to its first line break.
        if (br != CString::npos) t.resize(br);
    } else {
        // Lone line feeds or returns become the edit's "\r\n".
        CString n;
        for (std::size_t i = 0; i < t.size(); ++i) {
            char16_t c = t[i];
            if (c == u'\r') {
                n += u"\r\n";
                // A CR LF pair is copied once. Example: "a\nb\rc" becomes "a\r\nb\r\nc".
                if (i + 1 < t.size() && t[i + 1] == u'\n') ++i;
            } else if (c == u'\n') {
                n += u"\r\n";
            } else {
                n += c;
            }
        }
        t = n;
    }
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    // What the program sets is never cut; limits hold against the user only.
    int room = byUser ? InputLimit() - (int(s.text.size()) - (hi - lo)) : kNoTextLimit;
    if (room < int(t.size())) {
        // Too-long input is cut to the room (nothing if the room is negative) and refused. What
        // still fits is inserted if the window survives the notification.
        t.resize(std::size_t(std::max(0, room)));
        if (!RefuseInput()) return false;
    }
    if (byUser && !Multi() && !(GetStyle() & ES_AUTOHSCROLL)) {
        // Without sideways scrolling the text must fit the box: take as much
        // as fits and refuse the rest.
        CString before = s.text.substr(0, std::size_t(lo));
        CString after = s.text.substr(std::size_t(hi));
        MeasureDC dc(this);
        int width = FormatRect().Width();
        // The longest prefix that fits, by halving (a long paste stays quick).
        auto fits = [&](std::size_t k) { return dc.GetTextExtent(before + t.substr(0, k) + after).cx <= width; };
        std::size_t n = t.size();
        if (!fits(n)) {
            std::size_t lo = 0, hi = n;   // fits(lo) holds or lo is 0; fits(hi) fails
            while (hi - lo > 1) {
                std::size_t mid = lo + (hi - lo) / 2;
                if (fits(mid)) lo = mid;
                else hi = mid;
            }
            // n is the longest prefix that fits, or 0 when even inserting nothing fails to fit.
            n = lo;
        }
        if (n < t.size()) {
            t.resize(n);
            if (!RefuseInput()) return false;
        }
    }
    // With nothing to insert and no selection, there is no undo snapshot and no notification. An
    // empty t with a selection deletes the selection.
    if (t.empty() && lo == hi) return false;
    if (undoable) SaveUndo();
    s.text.replace(std::size_t(lo), std::size_t(hi - lo), t);
    // The caret lands just after the inserted text.
    s.anchor = s.caret = lo + int(t.size());
    Changed();
    return true;
}

void CEdit::DeleteRange(int from, int to) {
    EditState& s = S();
    // Empty or backward ranges change nothing. No undo is saved here; callers take the snapshot.
    if (to <= from) return;
    s.text.erase(std::size_t(from), std::size_t(to - from));
    s.anchor = s.caret = from;
    Changed();
}

void CEdit::DeleteSelection() {
    EditState& s = S();
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    if (lo == hi) return;
    SaveUndo();
    DeleteRange(lo, hi);
}

void CEdit::Changed() {
    EditState& s = S();
    s.modified = true;
    EnsureCaretVisible();
    UpdateScrollBar();
    Invalidate(FALSE);
    // EN_CHANGE follows only when the EN_UPDATE call to NotifyParent returns true.
    if (NotifyParent(this, EN_UPDATE)) NotifyParent(this, EN_CHANGE);
}

void CEdit::CopySelection() {
    EditState& s = S();
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    // A password box never puts its text on the clipboard.
    if (lo == hi || (GetStyle() & ES_PASSWORD)) return;
    if (Backend* b = GetBackend()) b->SetClipboardText(s.text.substr(std::size_t(lo), std::size_t(hi - lo)));
}

// True when text came; a text another program offered but that was
// refused is told to the user.
bool CEdit::ReadPasted(ClipboardRead result) {
    if (result == ClipboardRead::Text) return true;
    // Any result other than Text goes to ReportPasteFailure, and nothing is pasted.
    ReportPasteFailure(GetSafeHwnd(), result);
    return false;
}

void CEdit::PasteClipboard() {
    if (GetStyle() & ES_READONLY) return;
    CString t;
    Backend* b = GetBackend();
    if (!b || !ReadPasted(b->ReadClipboardText(&t))) return;
    Insert(t, true, true);
}

int CEdit::PrevChar(int pos) const {
    const CString& t = S().text;
    if (pos <= 0) return 0;
    // Steps over a CR LF pair as one unit, so the caret never sits between them.
    if (pos >= 2 && t[std::size_t(pos - 1)] == u'\n' && t[std::size_t(pos - 2)] == u'\r') return pos - 2;
    return pos - 1;
}

int CEdit::NextChar(int pos) const {
    const CString& t = S().text;
    int n = int(t.size());
    if (pos >= n) return n;
    if (t[std::size_t(pos)] == u'\r' && pos + 1 < n && t[std::size_t(pos + 1)] == u'\n') return pos + 2;
    return pos + 1;
}

// Skips separators backwards, then the word before them. Example: from the end of "foo bar" this
// reaches the 'b'; from just before "bar" it reaches the 'f'.
int CEdit::PrevWord(int pos) const {
    const CString& t = S().text;
    while (pos > 0 && !IsWordChar(t[std::size_t(pos - 1)])) --pos;
    while (pos > 0 && IsWordChar(t[std::size_t(pos - 1)])) --pos;
    return pos;
}

// Skips the rest of the current word, then the separators, landing at the next word's start.
// Example: from inside "foo" in "foo bar" it reaches the 'b'.
int CEdit::NextWord(int pos) const {
    const CString& t = S().text;
    int n = int(t.size());
    while (pos < n && IsWordChar(t[std::size_t(pos)])) ++pos;
    while (pos < n && !IsWordChar(t[std::size_t(pos)])) ++pos;
    return pos;
}

// ---------------------------------------------------------------- layout

CRect CEdit::FormatRect() const {
    CRect rc;
    GetClientRect(&rc);
    // Leaves a 2-pixel margin on each side and 1 pixel at the top; the right edge is clamped so
    // the width is never negative.
    rc.left += 2;
    rc.right -= 2;
    rc.top += 1;
    if (rc.right < rc.left) rc.right = rc.left;
    return rc;
}

int CEdit::LineHeight() const {
    MeasureDC dc(this);
    // The extent of an empty string gives the font's line height. At least 1, because VisibleLines
    // and CharFromPoint divide by it.
    return std::max<int>(1, dc.GetTextExtent(u"").cy);
}

int CEdit::TextWidth(int from, int to) const {
    if (to <= from) return 0;
    MeasureDC dc(this);
    const CString& t = S().text;
    // A password box measures asterisks, so caret positions match the painted stars.
    if (GetStyle() & ES_PASSWORD) return dc.GetTextExtent(CString(std::size_t(to - from), u'*')).cx;
    return dc.GetTextExtent(std::u16string_view(t).substr(std::size_t(from), std::size_t(to - from))).cx;
}

std::vector<CEdit::Line> CEdit::Layout() const {
    EditState& st = S();
    const CString& t = st.text;
    std::vector<Line> lines;
    if (!Multi()) {
        lines.push_back({0, int(t.size())});
        return lines;
    }
    bool wrap = !(GetStyle() & ES_AUTOHSCROLL);
    int width = FormatRect().Width();
    // The cache is reused only when text, width and full style all match.
    if (st.layoutWidth == width && st.layoutStyle == GetStyle() && st.layoutText == t) {
        for (auto& l : st.layout) lines.push_back({l.first, l.second});
        return lines;
    }
    MeasureDC dc(this);
    auto measure = [&](int from, int count) {
        return dc.GetTextExtent(std::u16string_view(t).substr(std::size_t(from), std::size_t(count))).cx;
    };
    // Every glyph is at least a pixel wide, so no line holds more characters
    // than the box has pixels: measuring stays bounded on long paragraphs.
    int maxChars = std::max(1, width) + 1;
    int n = int(t.size());
    int p = 0;
    for (;;) {
        int e = p;
        while (e < n && t[std::size_t(e)] != u'\r' && t[std::size_t(e)] != u'\n') ++e;
        // One paragraph [p, e), wrapped.
        int s = p;
        while (wrap && s < e) {
            // span never exceeds maxChars, so each halving search stays bounded.
            int span = std::min(e - s, maxChars);
            // Fast path: the rest of the paragraph fits on one line.
            if (span == e - s && measure(s, span) <= width) break;   // the rest fits
            // The search starts at 1, so a line takes at least one character even when that glyph
            // is wider than the box, and the loop always moves forward.
            int lo = 1, hi = span;   // the longest prefix that fits, by halving
            while (lo < hi) {
                int mid = (lo + hi + 1) / 2;
                if (measure(s, mid) <= width) lo = mid;
                else hi = mid - 1;
            }
            int cut = s + lo;
            // Break after the last space in the part that fits; spaces hang.
            int sp = cut;
            while (sp > s && t[std::size_t(sp - 1)] != u' ') --sp;
            if (sp > s) cut = sp;
            while (cut < e && t[std::size_t(cut)] == u' ') ++cut;
            // When only spaces remain, they join the current line and the paragraph's last segment
            // is pushed below.
            if (cut >= e) break;
            lines.push_back({s, cut});
            s = cut;
        }
        // Every paragraph adds a final segment, even an empty one: empty text gives one line
        // {0,0}, and text ending in "\r\n" gives an empty last line.
        lines.push_back({s, e});
        if (e >= n) break;
        // Skips CR LF as two characters and a lone CR or LF as one. Text set through OnSetText is
        // not normalized, so lone breaks can occur here.
        p = e + ((t[std::size_t(e)] == u'\r' && e + 1 < n && t[std::size_t(e + 1)] == u'\n') ? 2 : 1);
    }
    st.layoutText = t;
    st.layoutWidth = width;
    st.layoutStyle = GetStyle();
    st.layout.clear();
    for (auto& l : lines) st.layout.emplace_back(l.start, l.end);
    return lines;
}

int CEdit::LineOf(const std::vector<Line>& lines, int pos) const {
    // Returns the last line whose start is at or before pos. A position equal to a wrapped line's
    // start belongs to that later line.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (pos >= lines[i].start) return int(i);
    }
    return 0;
}

int CEdit::VisibleLines() const {
    CRect fr = FormatRect();
    // Counts whole lines only. Example: 100 pixels with a 16-pixel line height gives 6.
    return std::max(1, fr.Height() / LineHeight());
}

CPoint CEdit::PosFromChar(int pos) const {
    EditState& s = S();
    CRect fr = FormatRect();
    // In a one-line box, x is shifted left by scrollX and y is always the top of the format
    // rectangle.
    if (!Multi()) return CPoint(fr.left - s.scrollX + TextWidth(0, pos), fr.top);
    auto lines = Layout();
    int l = LineOf(lines, pos);
    const Line& ln = lines[std::size_t(l)];
    // y is relative to firstLine, so a caret on a line that is not shown gets a y above or below
    // the box.
    return CPoint(fr.left + TextWidth(ln.start, std::min(pos, ln.end)), fr.top + (l - s.firstLine) * LineHeight());
}

int CEdit::CharFromPoint(CPoint pt) const {
    EditState& s = S();
    CRect fr = FormatRect();
    Line ln{0, int(s.text.size())};
    int x0 = fr.left - s.scrollX;
    if (Multi()) {
        auto lines = Layout();
        // Integer division truncates toward zero; subtracting 1 above the box turns this into a
        // floor. Example: line height 16 and y 5 pixels above the top gives firstLine - 1.
        int l = s.firstLine + (pt.y - fr.top) / LineHeight() - (pt.y < fr.top ? 1 : 0);
        l = std::clamp(l, 0, int(lines.size()) - 1);
        ln = lines[std::size_t(l)];
        x0 = fr.left;
    }
    int best = ln.start, bestDist = 1 << 30;
    // Picks the boundary nearest to pt.x. Each candidate is measured from the line start, so the
    // cost grows with line length.
    for (int i = ln.start; i <= ln.end; ++i) {
        int d = std::abs(x0 + TextWidth(ln.start, i) - pt.x);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

void CEdit::EnsureCaretVisible() {
    EditState& s = S();
    if (!Multi()) {
        if (!(GetStyle() & ES_AUTOHSCROLL)) {
            s.scrollX = 0;
            return;
        }
        int w = FormatRect().Width();
        int x = TextWidth(0, s.caret);
        // When the caret passes the right edge, the text scrolls so the caret sits a third of the
        // width in from that edge. Example: w 90 and x 200 give scrollX 141, with the caret at 59.
        if (x - s.scrollX > w - 1) s.scrollX = x - w + 1 + w / 3;
        if (x < s.scrollX) s.scrollX = std::max(0, x - w / 3);
        // scrollX is never negative and never past the caret's own x.
        s.scrollX = std::max(0, std::min(s.scrollX, x));
        return;
    }
    auto lines = Layout();
    int l = LineOf(lines, s.caret);
    int page = VisibleLines();
    if (l < s.firstLine) s.firstLine = l;
    // Scrolls just enough to show the caret's line.
    if (l >= s.firstLine + page) s.firstLine = l - page + 1;
    s.firstLine = std::clamp(s.firstLine, 0, std::max(0, int(lines.size()) - 1));
    UpdateScrollBar();
}

void CEdit::UpdateScrollBar() {
    EditState& s = S();
    // Only a multi-line box that had WS_VSCROLL at creation, or has it now, updates the bar.
    if (!Multi() || !(s.vbar || (GetStyle() & WS_VSCROLL))) return;
    int count = int(Layout().size());
    int page = VisibleLines();
    // The range is max(count, page) lines, so when all the text fits the page covers the whole
    // range and there is nothing to scroll.
    int mx = std::max(count, page) - 1;
    if (mx == s.barMax && page == s.barPage && s.firstLine == s.barPos) return;
    s.barMax = mx;
    s.barPage = page;
    s.barPos = s.firstLine;
    SCROLLINFO si;
    // The bar stays, disabled, while all the text fits, as edit boxes show it.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = mx;
    si.nPage = UINT(page);
    si.nPos = s.firstLine;
    SetScrollInfo(SB_VERT, &si, TRUE);
}

// ---------------------------------------------------------------- painting

void CEdit::OnPaint() {
    FieldPaint paint(this, false, !(GetStyle() & ES_READONLY));
    CDC& dc = paint.dc;
    EditState& s = S();
    const CRect& rc = paint.client;
    bool enabled = paint.enabled;
    COLORREF textColour = paint.textColour;
    CRect fr = FormatRect();
    // Clips to the format rectangle widened by one pixel on each side, so a caret at either edge
    // still shows while scrolled text stays inside the margins.
    dc.IntersectClipRect(CRect(fr.left - 1, rc.top, fr.right + 1, rc.bottom));
    dc.SetBkMode(TRANSPARENT);
    bool focused = GetFocus() == this;
    int lo = std::min(s.anchor, s.caret), hi = std::max(s.anchor, s.caret);
    // The selection is highlighted only with focus or ES_NOHIDESEL.
    bool showSel = lo != hi && (focused || (GetStyle() & ES_NOHIDESEL));
    bool password = (GetStyle() & ES_PASSWORD) != 0;
    int lh = LineHeight();
    auto shown = [&](int a, int b) {
        return password ? CString(std::size_t(b - a), u'*') : s.text.substr(std::size_t(a), std::size_t(b - a));
    };
    auto drawLine = [&](const Line& ln, int x0, int y) {
        int a = ln.start, b = ln.end;
        // The selection is clipped to this line, which is drawn in up to three pieces; each piece
        // starts where the measured width of the previous one ends.
        int sa = std::clamp(lo, a, b), sb = std::clamp(hi, a, b);
        int x = x0;
        if (sa > a) {
            CString t = shown(a, sa);
            dc.SetTextColor(textColour);
            dc.TextOut(x, y, t);
            x += dc.GetTextExtent(t).cx;
        }
        if (showSel && sb > sa) {
            CString t = shown(sa, sb);
            int w = dc.GetTextExtent(t).cx;
            dc.FillSolidRect(CRect(x, y, x + w, y + lh), GetSysColor(COLOR_HIGHLIGHT));
            dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
            dc.TextOut(x, y, t);
            x += w;
        } else if (sb > sa) {
            CString t = shown(sa, sb);
            dc.SetTextColor(textColour);
            dc.TextOut(x, y, t);
            x += dc.GetTextExtent(t).cx;
        }
        if (b > sb) {
            dc.SetTextColor(textColour);
            dc.TextOut(x, y, shown(sb, b));
        }
    };
    if (!Multi()) {
        drawLine(Line{0, int(s.text.size())}, fr.left - s.scrollX, fr.top);
    } else {
        auto lines = Layout();
        // One extra line so a partly visible last line is drawn too.
        int page = VisibleLines() + 1;
        for (int i = s.firstLine; i < int(lines.size()) && i < s.firstLine + page; ++i)
            drawLine(lines[std::size_t(i)], fr.left, fr.top + (i - s.firstLine) * lh);
    }
    if (focused && enabled) {
        CPoint c = PosFromChar(s.caret);
        // The caret is a 1-pixel bar, drawn only when its line is inside the client area or just
        // above it.
        if (c.y >= rc.top - lh && c.y < rc.bottom) dc.FillSolidRect(CRect(c.x, c.y, c.x + 1, c.y + lh), textColour);
    }
}
