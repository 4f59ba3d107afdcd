// Shared set-up of the record editor and filter tests: a virtual screen with
// the program's templates and dialog colours, a fixed time zone an hour east
// of UTC (so local and UTC times differ), and helpers that press, type and
// walk the tab order the way a user does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/controls/dialog.h"
#include "platform/win/headless_screen.h"
#include "resources/resources.h"

class DiaryDialogTest : public ::testing::Test {
public:   // case tables reach the screen through the fixture
    HeadlessScreen screen;

    void SetUp() override {
        setenv("TZ", "XYZ-1", 1);
        tzset();
        RegisterProgramResources();
        SetDialogBkColor(RGB(204, 235, 255), RGB(0, 0, 0));
    }
    void TearDown() override { ResetDialogBkColor(); }

    // A modal run; the steps the run did not reach are run out afterwards,
    // while the dialog object they refer to still exists.
    INT_PTR RunModal(CDialog& dlg) {
        INT_PTR result = dlg.DoModal();
        screen.RunUntilIdle();
        return result;
    }
    static CPoint CentreOf(const CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r.CenterPoint();
    }
    void ClickItem(const CDialog& dlg, int id) {
        CPoint p = CentreOf(dlg.GetDlgItem(id));
        screen.Click(p.x, p.y);
    }
    static void Focus(CDialog& dlg, int id) { dlg.GotoDlgCtrl(dlg.GetDlgItem(id)); }
    // The controls the focus visits: n presses of Tab from control `from`.
    std::vector<int> TabWalk(CDialog& dlg, int from, int n) {
        Focus(dlg, from);
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            screen.Key(VK_TAB);
            CWnd* f = CWnd::GetFocus();
            ids.push_back(f ? f->GetDlgCtrlID() : 0);
        }
        return ids;
    }
    // A control's rectangle in the dialog's client coordinates.
    static CRect ItemRect(const CDialog& dlg, int id) {
        CRect r;
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    }
    static CRect Dlu(const CDialog& dlg, int x, int y, int cx, int cy) {
        return DialogUnitsToPixels(CRect(x, y, x + cx, y + cy), dlg.GetBaseUnits());
    }
    static bool Enabled(const CDialog& dlg, int id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
};
