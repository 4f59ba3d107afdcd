// The grid at diary scale: the records of the shared workload in a 918 x 600
// view, eight columns, one heading row, at 1,000, 10,000 and 100,000 rows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <map>
#include <memory>

#include "bench/common/diary_workload.h"
#include "bench/grid/bench_view.h"
#include "bench/grid/grid_rows.h"
#include "diary/diarygrid.h"
#include "grid/bigblocks.h"
#include "grid/gridctrl.h"
#include "platform/shell/oledata.h"
#include "platform/win/headless_screen.h"

namespace {

using gridfill::RowTexts;

const std::vector<RowTexts>& Texts(size_t n) {
    static std::map<size_t, std::vector<RowTexts>> cache;
    auto it = cache.find(n);
    if (it != cache.end()) return it->second;
    return cache.emplace(n, gridfill::WorkloadRows(n)).first->second;
}

std::unique_ptr<CGridCtrl> NewGrid() {
    View& view = TheView();   // the window system first
    auto grid = std::make_unique<CGridCtrl>();
    grid->Create(CRect(0, 0, workload::kViewWidth, workload::kViewHeight), &view.top, 200,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    view.screen.RunUntilIdle();
    return grid;
}

using gridfill::Fill;

// The heap in use and the pools' blocks, less the pooled slots holding no
// cell or text: slots freed by an earlier fill stay pooled, and a later fill
// reusing them takes nothing new, yet they are the grid's memory as much as
// fresh ones.
size_t MemoryInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd + gridmem::BigBlockBytes() - CCellData::PoolFreeBytes() -
           CCellText::ArenaFreeBytes();
}

double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The library picks the iterations: a few at 100,000 rows, many at 1,000, so
// the small sizes that the growth ratios divide by are not single noisy runs.
// The machine's speed drifts from second to second, so each size is run five
// times and the fastest run ("_min") is the figure to compare across sizes.
void Sizes(benchmark::internal::Benchmark* b) {
    for (size_t n : workload::kSizes) b->Arg(int64_t(n));
    b->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", Fastest);
}

void SizesMicro(benchmark::internal::Benchmark* b) {
    for (size_t n : workload::kSizes) b->Arg(int64_t(n));
    b->Unit(benchmark::kMicrosecond);
}

void BM_SetCountsAndTexts(benchmark::State& state) {
    const auto& rows = Texts(size_t(state.range(0)));
    auto grid = NewGrid();
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = MemoryInUse();
        Fill(*grid, rows);
        state.PauseTiming();
        heap = std::max(heap, MemoryInUse() - before);
        grid->RemoveAllCells();
        state.ResumeTiming();
    }
    state.counters["grid_MiB"] = double(heap) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SetCountsAndTexts)->Apply(Sizes);

void BM_FitAllColumnsThenRows(benchmark::State& state) {
    const auto& rows = Texts(size_t(state.range(0)));
    auto grid = NewGrid();
    for (auto _ : state) {
        // Fresh cells each time, as the diary rebuilds its rows: nothing has
        // been measured before the timed fits.
        state.PauseTiming();
        grid->RemoveAllCells();
        Fill(*grid, rows);
        state.ResumeTiming();
        grid->FitAllColumns();
        grid->FitAllRows();
    }
    state.counters["total_height"] = grid->TotalHeight();
}
BENCHMARK(BM_FitAllColumnsThenRows)->Apply(Sizes);

void BM_RemoveRow1UntilTwoLeft(benchmark::State& state) {
    const auto& rows = Texts(size_t(state.range(0)));
    auto grid = NewGrid();
    for (auto _ : state) {
        state.PauseTiming();
        Fill(*grid, rows);
        state.ResumeTiming();
        while (grid->GetRowCount() > 2) grid->RemoveRow(1);
    }
}
BENCHMARK(BM_RemoveRow1UntilTwoLeft)->Apply(Sizes);

void BM_AppendRowsOneByOne(benchmark::State& state) {
    const auto& rows = Texts(size_t(state.range(0)));
    auto grid = NewGrid();
    for (auto _ : state) {
        state.PauseTiming();
        grid->RemoveAllCells();
        grid->SetRows(1);
        grid->SetColumns(gridfill::kColumns);
        grid->SetFixedRows(1);
        gridfill::SetHeadings(*grid);
        state.ResumeTiming();
        for (const RowTexts& t : rows) {
            const int row = grid->AddRow(t.cells[0]);
            gridfill::SetRow(*grid, row, t);
        }
    }
}
BENCHMARK(BM_AppendRowsOneByOne)->Apply(Sizes);

std::unique_ptr<CGridCtrl> FittedGrid(size_t n) {
    auto grid = NewGrid();
    Fill(*grid, Texts(n));
    grid->FitAllColumns();
    grid->FitAllRows();
    TheView().screen.RunUntilIdle();
    return grid;
}

void BM_FullPaint(benchmark::State& state) {
    auto grid = FittedGrid(size_t(state.range(0)));
    for (auto _ : state) {
        grid->Invalidate(TRUE);
        grid->UpdateWindow();
    }
}
BENCHMARK(BM_FullPaint)->Apply(SizesMicro);

void BM_LineScrollWithRepaint(benchmark::State& state) {
    auto grid = FittedGrid(size_t(state.range(0)));
    // Start in the middle, so each step has rows on both sides.
    grid->SetScrollPosition(SB_VERT, grid->vertScrollMax / 2);
    grid->Invalidate(TRUE);
    grid->UpdateWindow();
    bool down = true;
    int steps = 0;
    for (auto _ : state) {
        grid->SendMessage(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
        grid->UpdateWindow();
        if (++steps == 50) {
            steps = 0;
            down = !down;
        }
    }
}
BENCHMARK(BM_LineScrollWithRepaint)->Apply(SizesMicro);

}  // namespace

namespace {

// ---------------------------------------------------------------- interaction
// The diary's grid as the diary fills it: heading row, records, the empty
// entry row last.
std::unique_ptr<CDiaryGrid> NewDiaryGrid(size_t n) {
    View& view = TheView();
    auto grid = std::make_unique<CDiaryGrid>();
    grid->Create(CRect(0, 0, workload::kViewWidth, workload::kViewHeight), &view.top, 200,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    gridfill::FillAsTheDiary(*grid, Texts(n));
    view.screen.RunUntilIdle();
    return grid;
}

// Refills the record rows in workload order (the entry row stays last).
void Refill(CDiaryGrid& grid, const std::vector<RowTexts>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) gridfill::SetRow(grid, int(i) + 1, rows[i]);
}

constexpr int kTitle = 1;

// A click on the "Title" heading: the entry row out, the sort, the entry row
// back. Arg 1: 0 random rows, 1 rows already sorted ascending by title.
// Arg 2: 0 the click sorts ascending, 1 descending.
void BM_DiaryHeadingClickSort(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    const bool presorted = state.range(1) == 1;
    const bool descending = state.range(2) == 1;
    auto grid = NewDiaryGrid(n);
    for (auto _ : state) {
        state.PauseTiming();
        Refill(*grid, Texts(n));
        if (presorted) grid->SortRowRange(kTitle, TRUE, 1, grid->GetRowCount() - 2);
        // The column's last direction, so that this click gives the one wanted.
        grid->sorting.sortColumn = descending ? kTitle : -1;
        grid->sorting.sortAscending = TRUE;
        state.ResumeTiming();
        grid->ClickFixedRow(CellCoord(0, kTitle));
    }
    const int last = grid->GetRowCount() - 1;
    if (grid->GetCellState(last, 1) != StateReadOnly || !grid->GetCellText(last, kTitle).empty())
        state.SkipWithError("the entry row is not last");
    if (grid->sorting.sortAscending == descending) state.SkipWithError("the click sorted the wrong way");
}
BENCHMARK(BM_DiaryHeadingClickSort)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->ArgNames({"rows", "sorted", "desc"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", Fastest);

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

// Dragging the "Title" heading to a column further right and releasing it,
// as the mouse does it: the column is rebuilt at its new place.
void BM_ColumnMoveByMouse(benchmark::State& state) {
    auto grid = NewDiaryGrid(size_t(state.range(0)));
    CRect client;
    grid->GetClientRect(&client);
    const int y = grid->RowPixels(0) / 2;
    for (auto _ : state) {
        const int x = grid->ColumnPixels(0) + grid->ColumnPixels(1) / 2;
        grid->SendMessage(WM_MOUSEMOVE, 0, At(x, y));
        grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
        grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(client.right - 5, y));
        grid->SendMessage(WM_LBUTTONUP, 0, At(client.right - 5, y));
    }
    bool moved = false;
    for (int c = 1; c < grid->GetColumnCount(); ++c) moved = moved || grid->GetCellState(1, c) == StateReadOnly;
    if (!moved || grid->GetColumnCount() != gridfill::kColumns) state.SkipWithError("no column moved");
}
BENCHMARK(BM_ColumnMoveByMouse)->Apply(Sizes);

// One mouse move while a column border is held: the band at the old point
// is inverted back and the band at the new one drawn.
void BM_BorderDragMouseMove(benchmark::State& state) {
    auto grid = NewDiaryGrid(size_t(state.range(0)));
    const int border = grid->ColumnPixels(0) + grid->ColumnPixels(1) - 1;
    const int y = grid->RowPixels(0) / 2;
    grid->SendMessage(WM_MOUSEMOVE, 0, At(border, y));
    grid->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, At(border, y));
    if (grid->mouseMode != ModeSizingColumn) state.SkipWithError("the border was not taken");
    int step = 0;
    for (auto _ : state) {
        grid->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, At(border + 10 + (step++ % 200), y));
    }
    grid->SendMessage(WM_LBUTTONUP, 0, At(border, y));
}
BENCHMARK(BM_BorderDragMouseMove)->Apply(SizesMicro);

// Ctrl+C of every record row of the diary's grid: the selection of n rows x 8
// columns turned into the text block the clipboard gets.
void BM_CopySelectionToText(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    auto grid = NewDiaryGrid(n);
    grid->SelectRange(1, 0, int(n), gridfill::kColumns - 1, FALSE);
    size_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<COleDataSource> source(grid->BuildTextDataSource());
        bytes = source && source->Data(CF_TEXT) ? source->Data(CF_TEXT)->size() : 0;
        benchmark::DoNotOptimize(bytes);
    }
    if (bytes < n * gridfill::kColumns) state.SkipWithError("no text block");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_CopySelectionToText)->Apply(Sizes);

// Pasting n lines of eight tab-separated fields (the records' own texts, their
// commas, tabs and line ends made semicolons so each stays one field) at the
// first record cell of an editable grid of as many rows.
void BM_PasteLines(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    auto grid = NewGrid();
    Fill(*grid, Texts(n));
    auto oneField = [](CString s) {
        for (char16_t& ch : s)
            if (ch == u',' || ch == u'\t' || ch == u'\n' || ch == u'\r') ch = u';';
        return s;
    };
    std::string text;
    for (const RowTexts& row : Texts(n)) {
        for (int c = 0; c < gridfill::kColumns; ++c) text += (c ? "\t" : "") + ToAnsi(oneField(row.cells[c]));
        text += '\n';
    }
    COleDataSource source;
    source.CacheData(CF_TEXT, text + '\0');
    COleDataObject data;
    data.Attach(&source);
    for (auto _ : state) {
        if (!grid->PasteTextAt(1, 0, &data)) state.SkipWithError("the paste was refused");
    }
    // The last line's record number lands in the last row's first cell.
    if (grid->GetCellText(int(n), 0) != Texts(n).back().cells[0]) state.SkipWithError("the last line went astray");
}
BENCHMARK(BM_PasteLines)->Apply(Sizes);

}  // namespace
