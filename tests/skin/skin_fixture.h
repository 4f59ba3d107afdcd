// Shared set-up of the skin tests: a virtual screen with the skin's
// resources, the skinned demo dialog shown modeless (recording the commands
// it gets and the row recolourings its pickers ask for), and helpers to
// point at its pieces.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/win/headless_screen.h"
#include "tools/gallery/skin_demo.h"

class RecordingSkinDialog : public SkinDemoDialog, public CColourRowsTarget {
public:
    using SkinDemoDialog::SkinDemoDialog;
    struct Command {
        int id;
        int code;
        int rowsRecoloured;   // ColourRows calls made before the command arrived
    };
    std::vector<Command> commands;
    int rowsRecoloured = 0;

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.push_back({LOWORD(wParam), HIWORD(wParam), rowsRecoloured});
        return SkinDemoDialog::OnCommand(wParam, lParam);
    }
    void ColourRows() override { ++rowsRecoloured; }
    int Count(int id) const {
        int n = 0;
        for (const auto& c : commands) n += c.id == id;
        return n;
    }
};

class SkinTest : public ::testing::Test {
public:
    HeadlessScreen screen;
    std::unique_ptr<RecordingSkinDialog> dlg;

    void SetUp() override { PrepareSkinDemo(); }
    void TearDown() override {
        if (dlg && dlg->GetSafeHwnd()) dlg->DestroyWindow();
        dlg.reset();
    }

    RecordingSkinDialog& ShowDialog(CSize client = CSize(520, 300)) {
        dlg = std::make_unique<RecordingSkinDialog>(client);
        EXPECT_TRUE(dlg->Create(0, nullptr));
        dlg->ShowWindow(SW_SHOW);
        screen.RunUntilIdle();
        dlg->commands.clear();
        dlg->rowsRecoloured = 0;
        return *dlg;
    }

    static CRect ScreenRect(const CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r;
    }
    static CPoint ScreenPoint(const CWnd& w, CPoint client) {
        w.ClientToScreen(&client);
        return client;
    }
    static CPoint Center(const CWnd& w) { return ScreenRect(w).CenterPoint(); }
    COLORREF PixelIn(const CWnd& w, CPoint client) {
        CPoint p = ScreenPoint(w, client);
        return screen.Pixel(p.x, p.y);
    }
    // A bitmap resource stretched to a size, as the skin draws it.
    static Surface Stretched(UINT id, int width, int height) {
        CBitmap bmp;
        Surface out(width, height, 0);
        if (!bmp.LoadBitmap(id)) return out;
        CBitmap target;
        target.CreateFromSurface(out);
        CDC src, dst;
        src.CreateCompatibleDC(nullptr);
        dst.CreateCompatibleDC(nullptr);
        src.SelectObject(&bmp);
        dst.SelectObject(&target);
        CSize s = bmp.GetSize();
        dst.StretchBlt(0, 0, width, height, &src, 0, 0, s.cx, s.cy, SRCCOPY);
        return *target.GetSurface();
    }
};
