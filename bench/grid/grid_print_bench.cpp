// Printing the diary's grid to PDF: the workload's records as the diary
// shows them (rows of 16 pixels, columns fitted and held to 230), every page
// of an A4 job written to a file. Reports the time per page and how far the
// heap in use rises while the pages go out: a job that kept its pages would
// rise with their count.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <map>
#include <memory>

#include "bench/common/diary_workload.h"
#include "bench/grid/bench_view.h"
#include "bench/grid/grid_rows.h"
#include "grid/gridctrl.h"
#include "platform/gfx/printinfo.h"
#include "platform/win/headless_screen.h"

namespace {

// One grid per size for the whole run, set up as the diary window leaves it.
CDiaryGrid& GridOf(size_t records) {
    static std::map<size_t, std::unique_ptr<CDiaryGrid>> grids;
    auto& grid = grids[records];
    if (grid) return *grid;
    View& view = TheView();
    grid = std::make_unique<CDiaryGrid>();
    grid->Create(CRect(0, 0, workload::kViewWidth, workload::kViewHeight), &view.top, 200,
                 WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    gridfill::Fill(*grid, gridfill::WorkloadRows(records));
    grid->FitAllColumns();
    for (int c = 0; c < grid->GetColumnCount(); ++c) grid->SetColumnPixels(c, std::min(grid->ColumnPixels(c), 230));
    for (int r = 0; r < grid->GetRowCount(); ++r) grid->SetRowPixels(r, 16);
    return *grid;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

size_t HeapInUse() {
    struct mallinfo2 mi = mallinfo2();
    return mi.uordblks + mi.hblkhd;
}

void BM_PrintDiaryGridToPdf(benchmark::State& state) {
    CGridCtrl& grid = GridOf(size_t(state.range(0)));
    const std::string path = "/tmp/velmora-print-bench.pdf";
    double seconds = 0, cpuSeconds = 0;
    std::int64_t pages = 0;
    double rise = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuSeconds();
        CPrinterDC dc(PaperSize::A4);
        if (!dc.StartDoc(path)) {
            state.SkipWithError("the PDF file cannot be written");
            return;
        }
        CPrintInfo info;
        grid.PreparePrinting(&dc, &info);
        // The heap after the first page against its highest point after any later one.
        size_t afterFirst = 0, highest = 0;
        for (UINT page = 1; page <= info.GetMaxPage(); ++page) {
            info.m_nCurPage = page;
            dc.StartPage();
            grid.PrintPage(&dc, &info);
            dc.EndPage();
            const size_t now = HeapInUse();
            if (page == 1) afterFirst = now;
            highest = std::max(highest, now);
        }
        grid.FinishPrinting(&dc, &info);
        if (!dc.EndDoc()) state.SkipWithError("the PDF file was not written whole");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuSeconds += ThreadCpuSeconds() - cpuStart;
        pages += info.GetMaxPage();
        rise = std::max(rise, double(highest) - double(afterFirst));
    }
    std::remove(path.c_str());
    state.counters["pages"] = double(pages) / double(state.iterations());
    // Wall time counts the file's writing, and the waits of a shared machine.
    state.counters["ms_per_page"] = 1000.0 * seconds / double(pages);
    state.counters["cpu_ms_per_page"] = 1000.0 * cpuSeconds / double(pages);
    state.counters["heap_rise_KiB"] = rise / 1024.0;
}
BENCHMARK(BM_PrintDiaryGridToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
