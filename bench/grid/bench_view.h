// One headless screen and one top-level window of the workload's view size,
// made once for a whole benchmark run and never freed (every grid lives
// inside it). Its title is the diary window's, which printing puts in the
// page header.
#pragma once

#include "bench/common/diary_workload.h"
#include "platform/win/headless_screen.h"
#include "platform/win/wnd.h"

struct View {
    HeadlessScreen screen;
    CWnd top;
    View() {
        top.CreateEx(0, nullptr, u"Work Diary", WS_POPUP | WS_VISIBLE,
                     CRect(0, 0, workload::kViewWidth, workload::kViewHeight), nullptr, 0);
        screen.RunUntilIdle();   // the window gets its surface, so contexts can be had
    }
};

inline View& TheView() {
    static View* view = new View();
    return *view;
}
