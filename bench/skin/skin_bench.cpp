// The skin's painting: a whole skinned dialog of the diary window's size
// (frame, six text buttons, the close and help boxes, four pickers), and the
// frame alone.
#include <benchmark/benchmark.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdiobj.h"
#include "platform/win/headless_screen.h"
#include "skin/skin_frame.h"
#include "tools/gallery/skin_demo.h"

namespace {

// The dialog and every control repainted, erased first; with `show` the
// painted window is also handed to the (virtual) display each time.
void FullPaint(benchmark::State& state, bool show) {
    HeadlessScreen screen;
    PrepareSkinDemo();
    SkinDemoDialog dlg(CSize(924, 660));
    if (!dlg.Create(0, nullptr)) {
        state.SkipWithError("the dialog could not be made");
        return;
    }
    dlg.ShowWindow(SW_SHOW);
    screen.RunUntilIdle();
    for (auto _ : state) {
        dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        if (show) screen.RunUntilIdle();
    }
    screen.RunUntilIdle();
    CRect rc;
    dlg.GetClientRect(&rc);
    if (rc.Size() != CSize(924, 660)) state.SkipWithError("the dialog has the wrong size");
    dlg.DestroyWindow();
}
void BM_FullSkinnedDialogPaint(benchmark::State& state) { FullPaint(state, false); }
void BM_FullSkinnedDialogPaintAndShow(benchmark::State& state) { FullPaint(state, true); }
BENCHMARK(BM_FullSkinnedDialogPaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullSkinnedDialogPaintAndShow)->Unit(benchmark::kMicrosecond);

// PaintSkinFrame onto a memory bitmap of the same size.
void BM_SkinFrameOnly(benchmark::State& state) {
    HeadlessScreen screen;
    PrepareSkinDemo();
    CBitmap bmp;
    bmp.CreateFromSurface(Surface(924, 660, 0xCCEBFF));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bmp);
    for (auto _ : state) {
        PaintSkinFrame(&dc, 924, 660, u"Diary");
        DeleteTempGdiObjects();   // what the loop does when it goes idle after a paint
    }
    benchmark::DoNotOptimize(bmp.GetSurface()->pixel(100, 10));
}
BENCHMARK(BM_SkinFrameOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
