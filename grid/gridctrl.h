// CGridCtrl: the spreadsheet-like grid window the diary shows its records in.
//
// Call flow of the main operations:
//   paint:   OnPaint -> COffscreenDC -> PaintGrid -> PaintBackground
//            -> PaintFixedCell (corner, fixed columns, fixed rows)
//            -> PaintCell (scrolled cells) -> grid lines
//   change:  SetCellText / SetCellState ... -> RepaintCell or InvalidateCell
//   counts:  AddRow / RemoveRow -> ClearSelection -> NewCell / ClearCell
//            -> ShiftSelection (entries follow moved cells) -> UpdateScrollBars;
//            SetRows -> ClearCell / NewCell -> UpdateScrollBars, Invalidate
//   scroll:  OnVScroll / OnHScroll -> SetScrollPosition -> ScrollWindow
//            -> invalidate the uncovered strip -> OnPaint
//   focus:   ChangeFocusCell -> SendCellNotify(-100) -> RepaintCell old,
//            its headings -> RepaintCell new, its headings -> SendCellNotify(-101)
//   select:  SelectRange -> the cells' bits, selectedCells as blocks (CCellSet) -> Repaint/Invalidate;
//            single cells: SetCellState keeps selectedCells in step
//   press:   OnLButtonDown -> hot zones -> ChangeFocusCell -> capture ->
//            band + ClipCursor (border) | marker (heading) |
//            ClickFixedRow/Column or ExtendSelection + timer 513 (selection)
//   release: OnLButtonUp -> erase band -> SetColumnPixels/SetRowPixels |
//            MoveColumnOnRelease -> CopyColumnTo | ClickFixedRow -> WM_COMMAND
//   sort:    ClickFixedRow -> NextSortOrder -> SortByColumn -> SortRowRange -> MoveRows
//   key:     OnKeyDown -> hide the tip -> Ctrl shortcut -> the key's next cell
//            (paging scrolls first) -> ExtendSelection -> ChangeFocusCell
//            -> ScrollCellIntoView -> one step further -> Invalidate
//   tip:     OnMouseMove (idle) -> OfferTitleTip -> ShowTip -> capture;
//            the tip hides on leaving, a key, a press or a scroll and posts
//            the input on to the window under the pointer
//   copy:    CopySelection -> BuildTextDataSource -> COleDataSource::SetClipboard;
//            PasteAtFocus -> PasteTextAt -> PasteLine -> PasteField
//   edit:    OnChar / OnLButtonUp / OnLButtonDblClk -> EditCell -> CreateCellEditor
//            -> CGridInPlaceEdit ... focus lost -> OnNotify -> OnEndInPlaceEdit
//            -> CommitCellEdit -> (Tab, arrows) OnKeyDown -> EditCell
//   drag:    OnMouseMove (ModeDragPending) -> StartDrag -> DoDragDrop -> dropTarget
//            -> OnDragEnter / OnDragOver / OnDragLeave | OnDrop -> PasteTextAt;
//            a move ends with ClearSelectedText
//
// Units: grid_window.cpp (construction, window class, fonts, WindowProc),
// gridcell_model.cpp (cells, counts), grid_layout.cpp (sizes, hit testing,
// fitting), grid_paint.cpp (painting; DrawCellContent and DrawGridLines are
// the one way a cell is drawn), grid_scroll.cpp (scroll bars and scrolling),
// grid_selection.cpp (focus, selection, notifications), grid_mouse.cpp (the
// mouse; state in `mouse`), grid_sort.cpp (sorting; state in `sorting`),
// grid_keys.cpp (the keyboard and the edit commands), grid_titletip.cpp (the
// title tip popup), grid_clipboard.cpp (the clipboard, dragging out and
// drops; the drop target in grid_droptarget.cpp), grid_print.cpp (printing),
// grid_edit.cpp (in-place editing; the editor in grid_edit.h).
//
// Geometry is recomputed from the row heights and column widths at every
// call; the sums come from CSizeList, which keeps them cheap at diary scale.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "grid/cellcoord.h"
#include "grid/celldata.h"
#include "grid/cellset.h"
#include "grid/fontcache.h"
#include "grid/grid_droptarget.h"
#include "grid/grid_mouse.h"
#include "grid/grid_print.h"
#include "grid/grid_sizes.h"
#include "grid/grid_sort.h"
#include "grid/grid_titletip.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/gfx/imagelist.h"
#include "platform/win/wnd.h"

// Named here, defined by the units that use them (printing, editing).
class CPrintInfo;
class CGridInPlaceEdit;
struct GridEditNotify;

enum GridLineMode : int {
    LinesNone = 0,
    LinesHorizontal = 1,
    LinesVertical = 2,
    LinesBoth = 3,
};

enum GridMouseMode : int {
    ModeIdle = 0,
    ModeSelectAll = 1,
    ModeSelectColumns = 2,
    ModeSelectRows = 3,
    ModeSelectCells = 4,
    ModeOverRowBorder = 6,
    ModeSizingRow = 7,
    ModeOverColumnBorder = 8,
    ModeSizingColumn = 9,
    ModeOverHeader = 10,
    ModeMovingColumn = 11,
    ModeEditPending = 12,
    ModeDragPending = 13,
    ModeDragging = 14,
};

// Notification codes the grid sends (the list-view values).
constexpr int GVN_FOCUSLEAVING = -100;
constexpr int GVN_FOCUSARRIVED = -101;
constexpr int GVN_BEGINDRAG = -109;
constexpr int GVN_BEGINEDIT = -175;
constexpr int GVN_ENDEDIT = -176;

struct GridCellNotify {
    NMHDR hdr;
    int row = -1;
    int column = -1;
};

class CGridCtrl : public CWnd {
public:
    CGridCtrl(int rows = 0, int columns = 0, int fixedRows = 0, int fixedColumns = 0);
    ~CGridCtrl() override;
    static CWnd* CreateObject();   // creation by class name: all counts 0

    // --- the window ---------------------------------------------------
    static BOOL RegisterGridClass();
    BOOL Create(const CRect& rect, CWnd* parent, UINT id, DWORD style);
    using CWnd::Create;   // the generic creation stays reachable beside the grid's own
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;

    // --- counts, rows and columns ---------------------------------------
    int GetRowCount() const { return rowCount; }
    int GetColumnCount() const { return columnCount; }
    int GetFixedRowCount() const { return fixedRowCount; }
    int GetFixedColumnCount() const { return fixedColumnCount; }
    BOOL SetRows(int n);
    BOOL SetColumns(int n);
    BOOL SetFixedRows(int n);
    BOOL SetFixedColumns(int n);
    int AddRow(const CString& heading, int index = -1);
    int AddColumn(const CString& heading, UINT format, int index = -1);
    BOOL RemoveRow(int row);
    BOOL RemoveColumn(int column);
    BOOL RemoveAllCells();

    // --- cells --------------------------------------------------------
    BOOL GetCellInfo(GridItemInfo* info);
    BOOL SetCellInfo(const GridItemInfo* info);
    BOOL SetCellText(int row, int column, const CString& text);
    int GetCellImage(int row, int column) const;
    UINT GetCellState(int row, int column) const;
    BOOL SetCellState(int row, int column, UINT state);
    UINT GetCellFormat(int row, int column) const;
    BOOL SetCellFormat(int row, int column, UINT format);
    COLORREF GetCellBackColor(int row, int column) const;
    BOOL SetCellBackColor(int row, int column, COLORREF color);
    COLORREF GetCellTextColor(int row, int column) const;
    BOOL SetCellTextColor(int row, int column, COLORREF color);
    const LOGFONT* GetCellFont(int row, int column) const;
    BOOL SetCellFont(int row, int column, const LOGFONT* font);
    void MarkModified(BOOL modified, int row, int column);
    BOOL CanEditCell(int row, int column) const;
    BOOL CanEditCell(CellCoord cell) const { return CanEditCell(cell.row, cell.col); }
    BOOL IsValidCell(int row, int column) const {
        return row >= 0 && row < rowCount && column >= 0 && column < columnCount;
    }
    BOOL IsValidCell(CellCoord cell) const { return IsValidCell(cell.row, cell.col); }
    BOOL IsValidBlock(const CellBlock& block) const;
    static int ReadWheelScrollLines();

    // The cell object at a position, or null (bad position, missing row or cell).
    CCellData* CellAt(int row, int column) const;
    // Entries of the selection, one per selected cell.
    const CCellSet& SelectedCells() const { return selectedCells; }

    // --- layout -------------------------------------------------------
    int RowPixels(int row) const;
    int ColumnPixels(int column) const;
    BOOL SetRowPixels(int row, int height);
    BOOL SetColumnPixels(int column, int width);
    int FixedRowsHeight() const;
    int FixedColumnsWidth() const;
    int TotalHeight() const;
    int TotalWidth() const;
    CellCoord FirstScrolledCell() const;
    CellBlock VisibleBlock(CRect* area = nullptr) const;
    CellBlock FullyVisibleBlock() const;
    BOOL CellTopLeft(int row, int column, CPoint* point) const;
    BOOL CellTopLeft(CellCoord cell, CPoint* point) const { return CellTopLeft(cell.row, cell.col, point); }
    BOOL CellBounds(int row, int column, CRect* rect) const;
    BOOL CellBounds(CellCoord cell, CRect* rect) const { return CellBounds(cell.row, cell.col, rect); }
    BOOL CellTextBounds(int row, int column, CRect* rect);
    CellCoord CellAtPoint(CPoint point, BOOL includeFixed) const;
    BOOL IsCellInView(int row, int column) const;
    CSize MeasureHeading(const CString& text, BOOL semibold);
    BOOL FitColumn(int column);
    BOOL FitRow(int row);
    void FitAllColumns();
    void FitAllRows();

    // --- painting -----------------------------------------------------
    BOOL RepaintCell(int row, int column, CDC* dc = nullptr);
    BOOL RepaintCell(CellCoord cell, CDC* dc = nullptr) { return RepaintCell(cell.row, cell.col, dc); }
    BOOL InvalidateCell(CellCoord cell);
    void PaintBackground(CDC* dc);
    void DrawCellContent(CDC* dc, const GridItemInfo& info, CRect rect);
    void DrawGridLines(CDC* dc, const CRect& span, CellCoord first, CellCoord last);

    // --- scrolling ----------------------------------------------------
    void UpdateScrollBars();
    int ScrollPosition(int bar, BOOL tracking = FALSE) const;
    BOOL SetScrollPosition(int bar, int position, BOOL redraw = TRUE);
    void ScrollCellIntoView(int row, int column);

    // --- focus, selection and notifications ----------------------------
    LRESULT SendCellNotify(int row, int column, int code);
    CellCoord ChangeFocusCell(int row, int column);
    CellCoord ChangeFocusCell(CellCoord cell) { return ChangeFocusCell(cell.row, cell.col); }
    void SelectRange(int minRow, int minColumn, int maxRow, int maxColumn, BOOL redrawNow);
    void SelectEveryCell();
    void ExtendSelection(CellCoord cell);
    CellBlock GetSelectionBounds() const;
    void ClearSelection();

    // --- sorting --------------------------------------------------------
    BOOL SortByColumn(int column, BOOL ascending);
    virtual BOOL SortRowRange(int column, BOOL ascending, int low, int high);
    // A header click's order: the last sorted column again reverses it,
    // another column sorts ascending.
    void NextSortOrder(int column);

    // --- mouse ------------------------------------------------------------
    // The hot zones: P on a column border, on a row border, in the header band.
    BOOL IsOnColumnBorder(CPoint point) const;
    BOOL IsOnRowBorder(CPoint point) const;
    BOOL IsInHeaderBand(CPoint point) const;

    // --- drops (grid_clipboard.cpp), called by dropTarget; points in client coordinates
    DROPEFFECT OnDragEnter(COleDataObject* data, DWORD keyState, CPoint point);
    DROPEFFECT OnDragOver(COleDataObject* data, DWORD keyState, CPoint point);
    void OnDragLeave();
    BOOL OnDrop(COleDataObject* data, DROPEFFECT effect, CPoint point);
    void TellRefusedDrop();

    // --- virtual operations, in the order the rest of the system relies on
    virtual CString GetCellText(int row, int column);
    // Clipboard and drag-and-drop, keyboard commands, printing, mouse clicks on
    // headings and in-place editing, each in its unit; subclasses change them.
    virtual void ClearSelectedText();
    virtual COleDataSource* BuildTextDataSource();
    virtual BOOL PasteTextAt(int row, int column, COleDataObject* dataObject);
    virtual void CutSelection();
    virtual void CopySelection();
    virtual void PasteAtFocus();
    virtual void SelectAllCommand();
    virtual void PreparePrinting(CDC* printerDC, CPrintInfo* info);
    virtual void PrintPage(CDC* printerDC, CPrintInfo* info);
    virtual void FinishPrinting(CDC* printerDC, CPrintInfo* info);
    virtual void PrintHeadingRows(CDC* printerDC, CPrintInfo* info);
    virtual void PrintPageHeader(CDC* printerDC, CPrintInfo* info);
    virtual void PrintPageFooter(CDC* printerDC, CPrintInfo* info);
    virtual void ClickFixedColumn(CellCoord cell);
    virtual void ClickFixedRow(CellCoord cell);
    virtual CSize MeasureCell(int row, int column, CDC* dc);
    // A memory context for measuring, kept with the last font it measured
    // with selected (null without a window): AddRow measures each new
    // heading and a fit measures every cell, and a fresh window context per
    // row, or a font selected and put back per cell, cost more than the
    // measuring itself.
    CDC* MeasuringDC();
    // Starts fetching what a pass along the rows reads a few rows after
    // `row`: the row object 3 * step rows on, its cells 2 * step on, their
    // texts step on (when the pass reads `texts`). At diary scale each link
    // is a trip to memory, and each is asked for only once the link before
    // it has had time to arrive.
    void PrefetchRowsAhead(int row, int step, bool texts) const;
    virtual void CommitCellEdit(int row, int column, const CString& text);
    virtual void EditCell(int row, int column, UINT firstChar);
    virtual CGridInPlaceEdit* CreateCellEditor(const CRect& rect, DWORD style, UINT id, int row,
                                               int column, const CString& text, UINT firstChar);
    virtual void PaintGrid(CDC* dc);
    virtual BOOL PaintFixedCell(CDC* dc, int row, int column, CRect rect, BOOL erase);
    virtual BOOL PaintCell(CDC* dc, int row, int column, CRect rect, BOOL erase);
    virtual CCellData* NewCell(int row, int column);
    virtual void ClearCell(CCellData* cell, int row, int column);

    // --- message handlers ---------------------------------------------
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFont();
    void OnSysColorChange();
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT position, CWnd* scrollBar);
    void OnHScroll(UINT code, UINT position, CWnd* scrollBar);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnMouseWheel(UINT flags, short delta, CPoint point);
    BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    void OnCaptureChanged(CWnd* window);
    void OnTimer(UINT_PTR id);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    // The four edit commands (grid_keys.h has their numbers), and whether
    // each may run now, for a host's menus and toolbars.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnUpdateEditCommand(UINT id);
    // The cell editor's end notification (grid_edit.cpp).
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnEndInPlaceEdit(const GridEditNotify& notify);

    // --- settings and state (public, as the diary sets them directly) ---
    int rowCount = 0;
    int columnCount = 0;
    int fixedRowCount = 0;
    int fixedColumnCount = 0;
    int defaultRowHeight = 10;
    int defaultColumnWidth = 30;
    int cellMargin = 0;
    LOGFONT logFont;
    CFont gridFont;
    CFont printerFont;
    CImageList* imageList = nullptr;
    COLORREF textColor = 0;
    COLORREF textBackColor = 0;
    COLORREF fixedTextColor = 0;
    COLORREF fixedBackColor = 0;
    COLORREF outsideBackColor = 0;
    COLORREF gridLineColor = 0xC0C0C0;
    COLORREF rememberedSysColors[4] = {};
    GridLineMode gridLines = LinesBoth;
    BOOL editingEnabled = TRUE;
    BOOL gridModified = FALSE;
    BOOL listMode = FALSE;
    BOOL singleRowSelection = FALSE;
    BOOL redrawEnabled = TRUE;
    BOOL selectionEnabled = TRUE;
    BOOL sortOnHeaderClick = TRUE;
    BOOL handleTabKey = TRUE;
    BOOL doubleBuffered = TRUE;
    BOOL titleTipsEnabled = TRUE;
    BOOL dragDropEnabled = FALSE;
    BOOL allowRowResize = TRUE;
    BOOL allowColumnResize = TRUE;
    BOOL allowColumnMove = TRUE;
    int resizeCaptureRange = 3;
    int autoScrollInterval = 25;
    int wheelScrollLines = 3;
    GridMouseMode mouseMode = ModeIdle;
    CellCoord selectionStartCell;
    CellCoord focusCell;
    CellCoord dropTargetCell;
    // The interaction units' own state: the mouse (grid_mouse.cpp) and
    // sorting (grid_sort.cpp).
    GridMouseState mouse;
    GridSortState sorting;
    // The popup showing a cut-off cell's whole text (grid_titletip.cpp).
    CGridTitleTip titleTip;
    // What PreparePrinting measured for the pages (grid_print.cpp).
    GridPrintMetrics printMetrics;
    // Where dragged text lands (grid_droptarget.cpp).
    CGridOleDropTarget dropTarget;
    // Why the last drop brought no text, told once the drop is over.
    ClipboardRead refusedDrop = ClipboardRead::NoText;
    int vertScrollMax = 0;
    int horzScrollMax = 0;
    BOOL oleInitialized = FALSE;
    // Keyed by the full (row, column) pair, so that grids of 65536 rows and
    // more never make two cells share an entry.
    CCellSet selectedCells;
    CCellSet savedSelection;

    // Fonts made from the same description are made once (cells share them).
    CFontCache& Fonts() { return m_fonts; }

protected:
    // Row storage: a deque, so removing row 1 again and again moves nothing.
    std::deque<CCellRow*> rows;
    CSizeList rowHeights;
    CSizeList columnWidths;

private:
    // The mouse unit's steps (grid_mouse.cpp).
    void ModeFromHotZones(CPoint point);
    void InvertBand(const CRect& band);
    void InvertColumnBand(int x);
    void InvertRowBand(int y);
    BOOL InvertMoveMarker(CPoint point);
    void ConfineCursor(int fromX, int fromY);
    BOOL StartColumnResize(CPoint point);
    BOOL StartRowResize(CPoint point);
    void StartColumnMove(CPoint point);
    void StartSelection(UINT flags);
    BOOL DragTo(CPoint point);
    BOOL FinishDrag(CPoint point);
    void MoveColumnOnRelease(int target);
    void CopyColumnTo(int source, int index);
    BOOL DoubleClickAt(CPoint point);
    void StopAutoScroll();
    // Hovering offers the cell under P to the title tip.
    void OfferTitleTip(CPoint point);

    // The clipboard unit's steps (grid_clipboard.cpp).
    void StartDrag();
    size_t TextBlockSizeBound(const CellBlock& bounds) const;
    bool TakesPastedText(int row, int column) const;
    void PasteLine(int row, int column, std::u16string_view line);
    void PasteField(int row, int column, std::u16string_view field);
    void SetDropHighlight(CellCoord cell, bool on);

    // A row's cell at a column, or null; for passes that walk a row.
    static CCellData* CellInRow(const CCellRow* row, int column) {
        return row && column >= 0 && column < int(row->size()) ? (*row)[size_t(column)] : nullptr;
    }
    void DestroyRow(CCellRow* row, int rowIndex);
    // Starts fetching what a pass down `column` over rows [first, end) reads
    // some rows after `row` (their texts too when `texts`); called at each
    // row, from first - kLeadIn on.
    void PrefetchColumnAhead(int column, int row, int first, int end, bool texts) const;
    static constexpr int kFetchAhead = 8;
    static constexpr int kLeadIn = 3 * kFetchAhead;
    void DestroyCell(CCellData* cell, int row, int column);
    void RepaintHeadings(CellCoord cell, bool rowChanged, bool columnChanged);
    // Rows (or columns) from `at` moved by `delta` (delta < 0: -delta of them
    // went): the selection maps follow their cells.
    void ShiftSelection(bool byRow, int at, int delta);
    // Every selection entry (and Ctrl-saved cell) to the position `move` gives.
    void RemapSelection(const std::function<void(CellCoord&)>& move);
    // Rows low + order[k] move to low + k, whole, with their heights.
    void MoveRows(int low, const std::vector<int>& order);
    void ForEachCell(const std::function<void(CCellData*, int, int)>& fn);
    // Gives the window the font of logFont (what PreSubclassWindow does).
    void ApplyLogFont();

    CFontCache m_fonts;
    bool m_fontApplied = false;
    CDC m_measureDC;
    bool m_measureReady = false;
};
