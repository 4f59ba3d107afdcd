// The grid's keyboard, title tip and cell editor at diary scale: Ctrl+A on
// the diary's grid of N workload records, a title tip appearing over a
// cut-off cell, and one cell edited in place: opened, typed into, committed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

#include "bench/common/diary_workload.h"
#include "bench/grid/bench_view.h"
#include "bench/grid/grid_rows.h"
#include "diary/diarygrid.h"
#include "grid/grid_edit.h"
#include "platform/win/headless_screen.h"

namespace {

// A grid of n workload records filling the view, holding the keyboard
// focus: the diary's grid as the diary fills it, or the plain grid.
template <class Grid>
std::unique_ptr<Grid> NewGrid(size_t n) {
    View& view = TheView();
    auto grid = std::make_unique<Grid>();
    grid->Create(CRect(0, 0, workload::kViewWidth, workload::kViewHeight), &view.top, 200,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    if constexpr (std::is_same_v<Grid, CDiaryGrid>) gridfill::FillAsTheDiary(*grid, gridfill::WorkloadRows(n));
    else gridfill::Fill(*grid, gridfill::WorkloadRows(n));
    grid->SetFocus();
    view.screen.RunUntilIdle();
    return grid;
}
std::unique_ptr<CDiaryGrid> NewDiaryGrid(size_t n) { return NewGrid<CDiaryGrid>(n); }

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Ctrl+A typed with one row selected, and the repaint it asks for: every
// record row ends up selected.
void BM_CtrlASelectsAll(benchmark::State& state) {
    auto grid = NewDiaryGrid(size_t(state.range(0)));
    HeadlessScreen& screen = TheView().screen;
    const int lastColumn = grid->GetColumnCount() - 1;
    grid->ChangeFocusCell(1, 1);
    screen.KeyDown(VK_CONTROL);
    for (auto _ : state) {
        state.PauseTiming();
        grid->SelectRange(1, 0, 1, lastColumn, FALSE);
        screen.RunUntilIdle();
        state.ResumeTiming();
        grid->SendMessage(WM_KEYDOWN, 'A', 0);
        screen.RunUntilIdle();
    }
    screen.KeyUp(VK_CONTROL);
    const size_t all = size_t(grid->GetRowCount() - 1) * size_t(lastColumn + 1);
    if (grid->SelectedCells().size() != all) state.SkipWithError("not every cell was selected");
    state.counters["cells"] = double(all);
}
BENCHMARK(BM_CtrlASelectsAll)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

// The pointer arriving over a cut-off cell: the grid offers the cell, the tip
// measures the text, shows itself over the cell and paints, and the screen
// is brought up to date.
void BM_TitleTipAppears(benchmark::State& state) {
    auto grid = NewDiaryGrid(1000);
    HeadlessScreen& screen = TheView().screen;
    const CellCoord cell(1, 1);
    grid->SetColumnPixels(cell.col, 40);   // too narrow for any title
    screen.RunUntilIdle();
    CRect bounds;
    grid->CellBounds(cell, &bounds);
    const CPoint p = bounds.CenterPoint();
    bool shownEveryTime = true;
    for (auto _ : state) {
        grid->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
        screen.RunUntilIdle();
        state.PauseTiming();
        shownEveryTime = shownEveryTime && grid->titleTip.IsTipShown();
        grid->titleTip.HideTip();
        screen.RunUntilIdle();
        state.ResumeTiming();
    }
    if (!shownEveryTime) state.SkipWithError("a hover showed no tip");
}
BENCHMARK(BM_TitleTipAppears)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

// Typing "abc" on the focus cell (1, 0) with editing on: the first letter
// opens the editor over the cell, the others go into it, Enter commits and
// the grid repaints; the closed editor is gone before the next round.
template <class Grid>
void EditOneCell(benchmark::State& state, const CString& stored) {
    auto grid = NewGrid<Grid>(size_t(state.range(0)));
    HeadlessScreen& screen = TheView().screen;
    grid->editingEnabled = TRUE;
    grid->ChangeFocusCell(1, 0);
    screen.RunUntilIdle();
    bool editedEveryTime = true;
    for (auto _ : state) {
        screen.Type(u"abc");
        editedEveryTime = editedEveryTime && dynamic_cast<CGridInPlaceEdit*>(CWnd::GetFocus()) != nullptr;
        screen.Key(VK_RETURN, u'\r');
        state.PauseTiming();
        editedEveryTime = editedEveryTime && grid->GetCellText(1, 0) == stored && CWnd::GetFocus() == grid.get();
        grid->SetCellText(1, 0, u"1");
        screen.RunUntilIdle();
        state.ResumeTiming();
    }
    if (!editedEveryTime) state.SkipWithError("an edit did not open or did not commit");
}

// The diary's grid: its commit stores capitals, marks the row "WAIT..." and
// repaints the whole grid.
void BM_CellEditedInPlace(benchmark::State& state) { EditOneCell<CDiaryGrid>(state, u"ABC"); }
// The plain grid, whose commit repaints only the cell: the editor's own share.
void BM_CellEditedInPlacePlainGrid(benchmark::State& state) { EditOneCell<CGridCtrl>(state, u"abc"); }
BENCHMARK(BM_CellEditedInPlace)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);
BENCHMARK(BM_CellEditedInPlacePlainGrid)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

}  // namespace
