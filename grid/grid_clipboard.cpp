// Clipboard and drag-and-drop: the selection as a block of text, text spread
// over the cells from a start cell, clearing cut or moved cells, dragging
// the selection out and taking drops.
//
// The block: one line per row of the selection bounds, lines separated by a
// line feed (none after the last), fields separated by a tab; a selected
// cell gives its text (a space when empty), an unselected one nothing; the
// whole ends with one zero byte (CF_TEXT). Text is in the ANSI code page.
//
// Call flow: copy: CopySelection -> BuildTextDataSource -> SetClipboard;
// cut: CutSelection -> ... -> ClearSelectedText; paste: PasteAtFocus ->
// COleDataObject::AttachClipboard -> PasteTextAt -> PasteLine;
// drag: OnMouseMove (ModeDragPending) -> StartDrag -> DoDragDrop ->
// [OnDragEnter -> OnDragOver -> OnDragLeave | OnDrop -> PasteTextAt] ->
// ClearSelectedText when the text moved.
//
// Index: the text block · pasting · clearing · the edit commands · dragging
// out · drops.
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "grid/gridctrl.h"
#include "platform/base/text_tidy.h"
#include "platform/controls/msgbox.h"
#include "platform/win/user.h"

// ---------------------------------------------------------------- the text block
// The most bytes the block of `bounds` can take. Each text's share is known
// from its length alone, so the block is written once into room reserved
// here and never moved; room it does not use is never touched.
size_t CGridCtrl::TextBlockSizeBound(const CellBlock& bounds) const {
    const size_t width = size_t(bounds.maxCol - bounds.minCol + 1);
    size_t bytes = 1;   // the zero byte
    for (int r = bounds.minRow; r <= bounds.maxRow; ++r) {
        bytes += 2 * width;   // a separator, or a space for an empty text, per field
        const CCellRow* row = rows[size_t(r)];
        for (int c = bounds.minCol; c <= bounds.maxCol; ++c) {
            const CCellData* cell = CellInRow(row, c);
            if (cell && (cell->state & StateSelected)) bytes += cell->text.Utf8SizeBound();
        }
    }
    return bytes;
}

COleDataSource* CGridCtrl::BuildTextDataSource() {
    const CellBlock bounds = GetSelectionBounds();
    if (!IsValidBlock(bounds) || !OleIsInitialized()) return nullptr;
    // Each cell goes straight into the block as UTF-8, which is what
    // converting each line to the ANSI code page gives.
    std::string block;
    block.reserve(TextBlockSizeBound(bounds));
    for (int r = bounds.minRow; r <= bounds.maxRow; ++r) {
        PrefetchRowsAhead(r, 2, true);   // a pass over many rows waits on memory, not on work
        if (r > bounds.minRow) block.push_back('\n');
        const CCellRow* row = rows[size_t(r)];
        for (int c = bounds.minCol; c <= bounds.maxCol; ++c) {
            if (c > bounds.minCol) block.push_back('\t');
            const CCellData* cell = CellInRow(row, c);
            if (!cell || !(cell->state & StateSelected)) continue;
            if (cell->text.empty()) block.push_back(' ');
            else cell->text.AppendUtf8To(block);   // the stored text, not GetCellText
        }
    }
    block.push_back('\0');
    auto* source = new COleDataSource;
    source->CacheData(CF_TEXT, std::move(block));
    return source;
}

// ---------------------------------------------------------------- pasting
namespace {

bool IsFieldSeparator(char16_t c) { return c == u'\t' || c == u',' || c == u'\n'; }

}  // namespace

// A target takes pasted text only where the user could have typed it: not a
// heading, not a read-only cell.
bool CGridCtrl::TakesPastedText(int row, int column) const {
    return IsValidCell(row, column) && row >= fixedRowCount && column >= fixedColumnCount && CanEditCell(row, column);
}

BOOL CGridCtrl::PasteTextAt(int row, int column, COleDataObject* dataObject) {
    if (!TakesPastedText(row, column) || !dataObject || !OleIsInitialized() ||
        !dataObject->IsDataAvailable(CF_TEXT))
        return FALSE;
    std::string block;
    if (!dataObject->GetData(CF_TEXT, &block)) return FALSE;
    std::string_view bytes(block);
    bytes = bytes.substr(0, bytes.find('\0'));
    const CString text = FromAnsi(bytes);

    std::u16string_view rest(text);
    for (int i = 0; row + i < rowCount; ++i) {
        const std::size_t lf = rest.find(u'\n');
        const bool last = lf == std::u16string_view::npos;
        std::u16string_view line = rest.substr(0, lf);
        // An empty line in the middle empties its first cell; an empty last
        // line (text ending in a line feed) changes nothing.
        if (line.empty() && !last) line = u" ";
        PasteLine(row + i, column, line);
        if (last) break;
        rest.remove_prefix(lf + 1);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
    return TRUE;
}

// The fields of one line from a start cell rightwards; a run of separators
// counts as one, and separators at either end give no field.
void CGridCtrl::PasteLine(int row, int column, std::u16string_view line) {
    int k = 0;
    std::size_t pos = 0;
    while (pos < line.size() && column + k < columnCount) {
        while (pos < line.size() && IsFieldSeparator(line[pos])) ++pos;
        if (pos == line.size()) break;
        std::size_t end = pos;
        while (end < line.size() && !IsFieldSeparator(line[end])) ++end;
        PasteField(row, column + k, TrimWhiteSpace(line.substr(pos, end - pos)));
        ++k;
        pos = end;
    }
}

void CGridCtrl::PasteField(int row, int column, std::u16string_view field) {
    if (!TakesPastedText(row, column)) return;
    SendCellNotify(row, column, GVN_BEGINEDIT);
    SetCellText(row, column, CString(field));
    MarkModified(TRUE, row, column);
    SendCellNotify(row, column, GVN_ENDEDIT);
    // Deselected, so that a move onto an overlapping place keeps what was
    // dropped when the source clears its selected cells.
    SetCellState(row, column, GetCellState(row, column) & ~UINT(StateSelected));
}

// ---------------------------------------------------------------- clearing
void CGridCtrl::ClearSelectedText() {
    if (!editingEnabled) return;
    // Clearing a cell deselects it, which changes the set being walked.
    std::vector<CellCoord> cells;
    cells.reserve(selectedCells.size());
    for (const auto& entry : selectedCells) cells.push_back(entry.second);
    for (const CellCoord& c : cells) {
        if (!CanEditCell(c)) continue;
        SendCellNotify(c.row, c.col, GVN_BEGINEDIT);
        if (CCellData* cell = CellAt(c.row, c.col)) ClearCell(cell, c.row, c.col);
        MarkModified(TRUE, c.row, c.col);
        SendCellNotify(c.row, c.col, GVN_ENDEDIT);
    }
    if (GetSafeHwnd()) Invalidate(TRUE);
}

// ---------------------------------------------------------------- the edit commands
void CGridCtrl::CutSelection() {
    if (!editingEnabled) return;
    COleDataSource* source = BuildTextDataSource();
    if (!source) return;
    source->SetClipboard();
    ClearSelectedText();
}

void CGridCtrl::CopySelection() {
    if (COleDataSource* source = BuildTextDataSource()) source->SetClipboard();
}

void CGridCtrl::PasteAtFocus() {
    if (!editingEnabled) return;
    CellCoord start = IsValidCell(focusCell) ? focusCell : FirstScrolledCell();
    if (!IsValidCell(start)) return;
    COleDataObject data;
    if (!data.AttachClipboard()) return;
    const bool pasted = PasteTextAt(start.row, start.col, &data);
    const ClipboardRead read = data.ClipboardResult();
    data.Release();
    // A text another program offered that was refused: the user is told
    // why nothing changed.
    if (!pasted) ReportPasteFailure(GetSafeHwnd(), read);
}

// ---------------------------------------------------------------- dragging out
void CGridCtrl::StartDrag() {
    if (!dragDropEnabled) return;
    std::unique_ptr<COleDataSource> source(BuildTextDataSource());
    if (!source) return;
    const CellBlock bounds = GetSelectionBounds();
    SendCellNotify(bounds.minRow, bounds.minCol, GVN_BEGINDRAG);
    mouseMode = ModeDragging;
    const HWND self = GetSafeHwnd();
    const DROPEFFECT effect = source->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE);
    // The drag pumps messages; the grid may have been closed meanwhile.
    if (!IsWindow(self)) return;
    if (effect & DROPEFFECT_MOVE) ClearSelectedText();
}

// ---------------------------------------------------------------- drops
namespace {
DROPEFFECT EffectForKeys(DWORD keyState) { return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE; }
}  // namespace

void CGridCtrl::SetDropHighlight(CellCoord cell, bool on) {
    const UINT state = GetCellState(cell.row, cell.col);
    SetCellState(cell.row, cell.col, on ? state | StateDropTarget : state & ~UINT(StateDropTarget));
    RepaintCell(cell);
}

DROPEFFECT CGridCtrl::OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point) {
    if (!dragDropEnabled || !data || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    dropTargetCell = CellAtPoint(point, FALSE);
    if (!IsValidCell(dropTargetCell) || !CanEditCell(dropTargetCell)) return DROPEFFECT_NONE;
    SetDropHighlight(dropTargetCell, true);
    return EffectForKeys(keyState);
}

DROPEFFECT CGridCtrl::OnDragOver(COleDataObject* data, DWORD keyState, CPoint point) {
    if (!dragDropEnabled || !editingEnabled || !data || !data->IsDataAvailable(CF_TEXT)) return DROPEFFECT_NONE;
    const CellCoord cell = CellAtPoint(point, FALSE);
    if (!IsValidCell(cell)) {
        OnDragLeave();
        dropTargetCell = CellCoord();
        return DROPEFFECT_NONE;
    }
    if (!CanEditCell(cell)) return DROPEFFECT_NONE;
    if (cell != dropTargetCell) {
        if (IsValidCell(dropTargetCell)) SetDropHighlight(dropTargetCell, false);
        dropTargetCell = cell;
        SetDropHighlight(dropTargetCell, true);
    }
    return EffectForKeys(keyState);
}

void CGridCtrl::OnDragLeave() {
    if (IsValidCell(dropTargetCell)) SetDropHighlight(dropTargetCell, false);
}

// Whether the source then removes its text is the source's decision.
BOOL CGridCtrl::OnDrop(COleDataObject* data, DROPEFFECT, CPoint) {
    if (!dragDropEnabled || !IsValidCell(dropTargetCell) || !CanEditCell(dropTargetCell)) return FALSE;
    mouseMode = ModeIdle;
    OnDragLeave();
    const BOOL pasted = PasteTextAt(dropTargetCell.row, dropTargetCell.col, data);
    const ClipboardRead read = data->ClipboardResult();
    if (!pasted && (read == ClipboardRead::TooLarge || read == ClipboardRead::Unreadable)) {
        refusedDrop = read;
        SetTimer(kDropRefusedTimerId, 0, nullptr);
    }
    return pasted;
}

void CGridCtrl::TellRefusedDrop() {
    KillTimer(kDropRefusedTimerId);
    const ClipboardRead read = refusedDrop;
    refusedDrop = ClipboardRead::NoText;
    ReportDropFailure(GetSafeHwnd(), read);
}
