#include <string>

#include "grid/gridctrl.h"
#include "platform/shell/oledata.h"
#include "tests/fuzz/fuzz_entries.h"

namespace {

constexpr int kRows = 6, kColumns = 5;

bool IsReadOnlyCell(int row, int column) { return (row == 2 && column == 2) || (row == 4 && column == 1) || column == 4; }

bool TrimmedField(const CString& text) {
    if (text.empty()) return true;
    auto white = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    if (white(text.front()) || white(text.back())) return false;
    return text.find_first_of(u"\t,\n") == CString::npos;
}

// The grid every input pastes into, put back to the same cells, states and
// selection before each input: building a grid reads the desktop's settings
// and font, which cost far more than the paste itself.
CGridCtrl& FixtureGrid() {
    // Destroyed at exit like any static, so its texts are freed before the
    // leak check runs.
    static CGridCtrl grid(kRows, kColumns, 1, 1);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            grid.SetCellText(r, c, u"v" + ToU16(r * 10 + c));
            grid.SetCellState(r, c, IsReadOnlyCell(r, c) ? UINT(StateReadOnly) : 0u);
        }
    grid.SelectRange(1, 1, kRows - 1, kColumns - 1, FALSE);
    return grid;
}

}  // namespace

// The first two bytes choose the start cell (heading cells included), the
// rest is the text as it would come from the clipboard or a drop.
int FuzzPasteText(const std::uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int startRow = data[0] % (kRows + 1);      // kRows: just outside
    const int startColumn = data[1] % (kColumns + 1);
    CGridCtrl& grid = FixtureGrid();

    COleDataSource source;
    source.CacheData(CF_TEXT, std::string(reinterpret_cast<const char*>(data) + 2, size - 2));
    COleDataObject object;
    object.Attach(&source);
    const BOOL pasted = grid.PasteTextAt(startRow, startColumn, &object);

    const bool startTakes = startRow >= 1 && startRow < kRows && startColumn >= 1 && startColumn < kColumns &&
                            !IsReadOnlyCell(startRow, startColumn);
    FuzzCheck(bool(pasted) == startTakes, "a paste is taken exactly at an editable cell");
    FuzzCheck(grid.GetRowCount() == kRows && grid.GetColumnCount() == kColumns, "a paste adds no rows or columns");
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const CString text = grid.GetCellText(r, c);
            const bool unchanged = text == u"v" + ToU16(r * 10 + c);
            const bool reachable = pasted && r >= startRow && c >= startColumn;
            if (r == 0 || c == 0 || IsReadOnlyCell(r, c) || !reachable) {
                FuzzCheck(unchanged, "headings, read-only cells and cells outside the paste keep their text");
                FuzzCheck(bool(grid.GetCellState(r, c) & StateSelected) == (r > 0 && c > 0), "untouched cells keep their selection");
            } else if (!unchanged) {
                FuzzCheck(TrimmedField(text), "a pasted field is trimmed and holds no separator");
                FuzzCheck(!(grid.GetCellState(r, c) & StateSelected), "a pasted cell is deselected");
                FuzzCheck(grid.GetCellState(r, c) & StateModified, "a pasted cell is marked modified");
            }
        }
    return 0;
}
