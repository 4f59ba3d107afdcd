// The colour picker with its popup, driven by the mouse: opening, choosing
// in the palette, by dragging and from other windows, cancelling, the
// more-colours dialog, placement at the screen's edges and the cursors.
#include <functional>
#include <set>

#include "platform/controls/colordlg.h"
#include "platform/gfx/syscolors.h"
#include "platform/win/winsys.h"
#include "skin/palette_popup.h"
#include "tests/skin/skin_fixture.h"

namespace {

// Fixture for the demo dialog's second picker, m_pickers[1]. SetUp shows the dialog, and the
// helpers below give popup and cell positions in screen coordinates. The tests count that picker's
// commands with Count(pickerId()), so kBehind must be the id of that same control.
class PickerTest : public SkinTest {
public:
    RecordingSkinDialog& d() { return *dlg; }
    CColorPicker& picker() { return dlg->m_pickers[1]; }
    int pickerId() const { return SkinDemoDialog::kBehind; }

    void SetUp() override {
        SkinTest::SetUp();
        // ShowDialog clears the recorded commands and the recolouring count after showing, so each
        // test starts from zero notifications.
        ShowDialog();
    }
    // This rectangle only makes sense while the popup is open. After a choice GetPopup returns
    // null, as the cell test checks.
    CRect PopupRect() {
        CRect r;
        ::GetWindowRect(picker().GetPopup(), &r);
        return r;
    }
    // The middle of cell (column, row) on screen.
    CPoint CellPoint(int column, int row) {
        // Cells sit 10 pixels apart inside a one-pixel border, and +4 lands inside the cell. For
        // example, (7, 0) gives (r.left + 75, r.top + 5).
        CRect r = PopupRect();
        return CPoint(r.left + 1 + 10 * column + 4, r.top + 1 + 10 * row + 4);
    }
    void OpenByClick() {
        // A second of virtual time passes before the click, so it stands apart from any earlier
        // click.
        screen.Advance(1000);
        CPoint c = Center(picker());
        screen.Click(c.x, c.y);
        // An ASSERT inside a helper ends only this helper, not the calling test.
        ASSERT_TRUE(picker().IsPopupOpen());
    }
    void ClickAt(CPoint p) {
        screen.Advance(1000);
        screen.Click(p.x, p.y);
    }
};

// A top-level window of one colour: another window for the eyedropper.
class PlainWnd : public CWnd {
public:
    explicit PlainWnd(COLORREF c) : m_colour(c) {}
    // Fills the whole client area with m_colour on WM_PAINT. Every other message goes to CWnd.
    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == WM_PAINT) {
            CPaintDC dc(this);
            CRect rc;
            GetClientRect(&rc);
            dc.FillSolidRect(rc, m_colour);
            return 0;
        }
        return CWnd::WindowProc(msg, w, l);
    }
    COLORREF m_colour;
};

}  // namespace

TEST_F(PickerTest, AClickOpensThePopupUnderThePickerAndLeavesItOpen) {
    OpenByClick();
    CRect pr = ScreenRect(picker());
    // The popup's left edge lines up with the picker's, and its top overlaps the picker's bottom
    // edge by one pixel. Its size is 191 by 150.
    EXPECT_EQ(PopupRect(), CRect(pr.left, pr.bottom - 1, pr.left + 191, pr.bottom - 1 + 150));
    // Right after opening, the popup holds the capture, so the release of the opening click does
    // not close it.
    EXPECT_EQ(GetCapture(), picker().GetPopup());
    EXPECT_TRUE(::IsWindowVisible(picker().GetPopup()));
    EXPECT_EQ(CWnd::FromHandle(picker().GetPopup())->GetClassName(), CString(u"ColorPalette"));
    // The palette's candidate starts as the picker's own colour, and opening sends no command.
    EXPECT_EQ(PaletteCurrentColor(), picker().GetColor());
    EXPECT_EQ(d().Count(pickerId()), 0);
}

TEST_F(PickerTest, ClickingACellChoosesExactlyItsColourAndNotifiesOnce) {
    struct Case {
        int column, row;
        COLORREF expected;
    } cases[] = {{7, 0, RGB(51, 0, 0)}, {0, 10, RGB(23, 23, 23)}, {18, 11, RGB(255, 255, 255)}, {4, 7, RGB(153, 153, 51)}};
    for (const Case& c : cases) {
        // The fixture clears these only in SetUp, so every case resets them itself.
        d().commands.clear();
        d().rowsRecoloured = 0;
        OpenByClick();
        // Merely hovering a cell makes its colour the candidate, before any click.
        screen.Move(CellPoint(c.column, c.row));
        EXPECT_EQ(PaletteCurrentColor(), c.expected);
        ClickAt(CellPoint(c.column, c.row));
        EXPECT_FALSE(picker().IsPopupOpen());
        EXPECT_EQ(picker().GetPopup(), nullptr);
        EXPECT_EQ(picker().GetColor(), c.expected) << c.column << "," << c.row;
        EXPECT_EQ(picker().GetTextColor(), ContrastColor(c.expected));
        ASSERT_EQ(d().Count(pickerId()), 1);
        EXPECT_EQ(d().commands.back().code, BN_CLICKED);
        // The count stored with the command is 1, so ColourRows ran once before BN_CLICKED reached
        // the dialog.
        EXPECT_EQ(d().commands.back().rowsRecoloured, 1) << "rows recoloured before the posted command";
        EXPECT_EQ(PixelIn(picker(), CPoint(1, 1)), c.expected);
        EXPECT_EQ(GetCapture(), nullptr);
        WNDCLASS wc;
        // Once the popup is gone, its window class is unregistered as well.
        EXPECT_FALSE(::GetClassInfo(AfxGetInstanceHandle(), u"ColorPalette", &wc)) << "the class goes with the popup";
    }
}

TEST_F(PickerTest, PressDragAndReleaseChoosesInOneStroke) {
    const COLORREF before = picker().GetColor();
    CPoint from = Center(picker());
    screen.Advance(1000);
    // The popup opens during the press; the cell is where it will be.
    CRect pr = ScreenRect(picker());
    // The popup does not exist yet, so the cell is reckoned from the picker. The popup's top is
    // pr.bottom - 1, then a one-pixel border, then row 8 and column 12, giving index 19 * 8 + 12 =
    // 164.
    CPoint cell(pr.left + 1 + 10 * 12 + 4, pr.bottom - 1 + 1 + 10 * 8 + 4);
    // Pressing on the picker opens the popup. The moves then hover the cell, and the release over
    // it chooses.
    screen.Drag(from, cell, 6);
    EXPECT_FALSE(picker().IsPopupOpen());
    EXPECT_EQ(picker().GetColor(), PaletteCellColor(19 * 8 + 12));
    EXPECT_NE(picker().GetColor(), before);
    EXPECT_EQ(d().Count(pickerId()), 1);
}

TEST_F(PickerTest, TheEyedropperTakesThePixelOfAnotherWindow) {
    PlainWnd other(RGB(12, 34, 56));
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, CRect(40, 40, 140, 140), nullptr, 0));
    // Lets the other window paint before the palette opens, so its pixels are on the screen.
    screen.RunUntilIdle();
    OpenByClick();
    screen.Move(80, 90);
    // Outside the popup the candidate is the screen pixel under the pointer. (80, 90) lies inside
    // the window at 40..140.
    EXPECT_EQ(PaletteCurrentColor(), RGB(12, 34, 56));
    ClickAt(CPoint(80, 90));
    EXPECT_EQ(picker().GetColor(), RGB(12, 34, 56));
    EXPECT_EQ(d().Count(pickerId()), 1);
    other.DestroyWindow();
}

TEST_F(PickerTest, ReleasingOverTheGreyStripCancelsWithoutNotification) {
    const COLORREF before = picker().GetColor();
    OpenByClick();
    screen.Move(CellPoint(3, 3));
    EXPECT_NE(PaletteCurrentColor(), before);
    CRect r = PopupRect();
    // Offset (60, 135) lies in the grey strip below the cell rows. Hovering there puts the
    // picker's own colour back as the candidate.
    CPoint strip(r.left + 1 + 60, r.top + 1 + 135);
    screen.Move(strip);
    EXPECT_EQ(PaletteCurrentColor(), before);
    ClickAt(strip);
    EXPECT_FALSE(picker().IsPopupOpen());
    EXPECT_EQ(picker().GetColor(), before);
    EXPECT_EQ(d().Count(pickerId()), 0);
    // A cancel recolours no rows either.
    EXPECT_EQ(d().rowsRecoloured, 0);
}

TEST_F(PickerTest, ChoosingTheColourItHasClosesWithoutNotification) {
    // Gives the picker the colour of cell (5, 2). RunUntilIdle and the resets below keep
    // SetColor's own effects out of the counts.
    picker().SetColor(PaletteCellColor(19 * 2 + 5));
    screen.RunUntilIdle();
    d().commands.clear();
    d().rowsRecoloured = 0;
    OpenByClick();
    ClickAt(CellPoint(5, 2));
    EXPECT_FALSE(picker().IsPopupOpen());
    EXPECT_EQ(d().Count(pickerId()), 0);
    EXPECT_EQ(d().rowsRecoloured, 0);
}

TEST_F(PickerTest, MoreColoursOpensTheFullDialogAtBlackAndOnlyOkChanges) {
    struct Case {
        int button;
        COLORREF set;
        bool changes;
    } cases[] = {{IDCANCEL, RGB(10, 200, 30), false}, {IDOK, RGB(10, 200, 30), true}};
    for (const Case& c : cases) {
        const COLORREF before = picker().GetColor();
        d().commands.clear();
        OpenByClick();
        CRect r = PopupRect();
        // A point 8 pixels into the more-colours button, whose top left is at offset (167, 126).
        const CPoint more(r.left + 1 + 167 + 8, r.top + 1 + 126 + 8);
        screen.Advance(1000);
        bool sawDialog = false;
        // The step is registered before the click on more colours. It checks the colour dialog
        // while that dialog is the active window, sets c.set, and ends it with the case's button.
        // sawDialog shows that the step ran.
        screen.Step([&] {
            auto* cd = dynamic_cast<CColorDialog*>(CWnd::GetActiveWindow());
            // This ASSERT leaves only the lambda, and sawDialog then stays false.
            ASSERT_NE(cd, nullptr);
            sawDialog = true;
            // The dialog starts at black whatever the picker's colour is.
            EXPECT_EQ(cd->GetCurrentColor(), RGB(0, 0, 0));
            EXPECT_TRUE(cd->m_cc.Flags & CC_FULLOPEN);
            EXPECT_FALSE(cd->SpectrumRect().IsRectEmpty()) << "opened full";
            cd->SetCurrentColor(c.set);
            CPoint b = Center(*cd->GetDlgItem(c.button));
            screen.Click(b.x, b.y);
        });
        screen.Click(more.x, more.y);
        EXPECT_TRUE(sawDialog);
        EXPECT_FALSE(picker().IsPopupOpen());
        EXPECT_EQ(picker().GetColor(), c.changes ? c.set : before);
        EXPECT_EQ(d().Count(pickerId()), c.changes ? 1 : 0);
    }
}

TEST_F(PickerTest, ThePopupStaysOnScreenAtTheRightAndBottomEdges) {
    const CSize screenSize(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    CRect dr = ScreenRect(d());
    CRect pr = ScreenRect(picker());
    // The picker's offset inside the dialog, so moving the dialog by it puts the picker's top left
    // exactly at each case's point.
    const CPoint offset(pr.left - dr.left, pr.top - dr.top);
    struct Case {
        CPoint pickerTopLeft;   // where the picker is put
        CPoint expected;        // the popup's top left, given the picker's rectangle
    };
    const int h = pr.Height();
    // Normally the popup sits at the picker's left, h - 1 below its top. At the right edge its x
    // is clamped to cx - 191, so it ends at the screen edge. When the picker's bottom is at cy -
    // 20, the popup's top is cy - 171. At x = -30 the popup's x is clamped to 0.
    const Case cases[] = {
        {{300, 300}, {300, 300 + h - 1}},
        {{screenSize.cx - 100, 300}, {screenSize.cx - 191, 300 + h - 1}},
        {{200, screenSize.cy - h - 20}, {200, screenSize.cy - 20 - 1 - 150}},
        {{-30, 300}, {0, 300 + h - 1}},
    };
    for (const Case& c : cases) {
        d().SetWindowPos(nullptr, c.pickerTopLeft.x - offset.x, c.pickerTopLeft.y - offset.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER);
        screen.RunUntilIdle();
        ASSERT_EQ(ScreenRect(picker()).TopLeft(), c.pickerTopLeft);
        // The button-down goes to the picker directly at client point (5, 5), and screen.Release
        // then lets the button go.
        picker().SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        screen.Release();
        // An ASSERT stops the loop, so later cases do not run against a popup that never opened.
        ASSERT_TRUE(picker().IsPopupOpen());
        EXPECT_EQ(PopupRect().TopLeft(), c.expected) << c.pickerTopLeft.x << "," << c.pickerTopLeft.y;
        picker().SendMessage(WM_LBUTTONUP, picker().GetColor(), 0);   // close as the popup would
    }
}

TEST_F(PickerTest, CursorIsTheArrowOverTheClosedPickerAndTheDropperWhileOpen) {
    // Loads the arrow from the skin's resources. It is 32 wide with its hot spot at the top left,
    // and the pixel at x 2, y 5 (index 162) is opaque yellow.
    const HCURSOR arrow = ::LoadCursor(AfxGetInstanceHandle(), 368);
    ASSERT_NE(arrow, nullptr);
    const CursorImage* a = GetCursorImage(arrow);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 32);
    EXPECT_EQ(a->hotSpot, CPoint(0, 0));
    EXPECT_EQ(a->argb[std::size_t(5 * 32 + 2)], 0xFFFFFF00u) << "yellow inside";
    screen.Move(Center(picker()));
    EXPECT_EQ(GetCursor(), arrow);
    OpenByClick();
    screen.Move(60, 60);
    // While the popup is open and the pointer is off the grey strip, the cursor is the picker's
    // dropper.
    EXPECT_EQ(GetCursor(), picker().GetDropperCursor());
    CRect r = PopupRect();
    screen.Move(r.left + 1 + 60, r.top + 1 + 135);   // the grey strip
    EXPECT_EQ(GetCursor(), arrow);
}

TEST(DropperCursor, IsBuiltFromTheMasksForCursorSizesFrom16To99) {
    HeadlessScreen screen;
    // A width or height outside 16..99 gives no cursor: 15 wide, 100 high, or zero.
    for (CSize s : {CSize(15, 32), CSize(32, 100), CSize(0, 0)}) EXPECT_EQ(CreateDropperCursor(s.cx, s.cy), nullptr);
    for (CSize s : {CSize(16, 16), CSize(32, 32), CSize(99, 40)}) {
        HCURSOR c = CreateDropperCursor(s.cx, s.cy);
        ASSERT_NE(c, nullptr) << s.cx;
        const CursorImage* img = GetCursorImage(c);
        ASSERT_NE(img, nullptr);
        // Every accepted size keeps the hot spot at the tip, (0, 15), so the image stays in the
        // top-left 16 by 16 and the rest is transparent.
        EXPECT_EQ(img->hotSpot, CPoint(0, 15));
        // argb is stored row by row with img->width pixels per row.
        auto at = [&](int x, int y) { return img->argb[std::size_t(y * img->width + x)]; };
        EXPECT_EQ(at(0, 15), 0xFF000000u) << "the tip is black";
        EXPECT_EQ(at(1, 14), 0xFFFFFFFFu) << "white inside the pipette";
        EXPECT_EQ(at(12, 0), 0xFF000000u);
        EXPECT_EQ(at(15, 0), 0u);
        EXPECT_EQ(at(s.cx - 1, s.cy - 1), 0u) << "the rest is transparent";
        ::DestroyCursor(c);
    }
}

TEST_F(PickerTest, ReopeningShowsTheFocusRectangleOnTheCellHoveredLast) {
    OpenByClick();
    screen.Move(CellPoint(9, 4));
    ClickAt(CellPoint(9, 4));
    ASSERT_FALSE(picker().IsPopupOpen());
    OpenByClick();
    // The cell hovered last, 19 * 4 + 9 = 85, is kept from one opening to the next.
    EXPECT_EQ(PaletteHoveredCell(), 19 * 4 + 9);
    // The dotted frame runs along the cell's top edge, over its colour.
    CRect r = PopupRect();
    int marked = 0;
    // Counts the pixels along the top edge of cell (9, 4), at x offsets 90..98, that differ from
    // the cell's colour. More than two means the dotted frame is drawn.
    for (int x = 0; x < 9; ++x) marked += screen.Pixel(r.left + 1 + 90 + x, r.top + 1 + 40) != PaletteCellColor(19 * 4 + 9);
    EXPECT_GT(marked, 2);
}

TEST_F(PickerTest, LosingActivationChoosesTheCandidateAfterAMove) {
    PlainWnd other(RGB(90, 90, 90));
    ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP | WS_VISIBLE, CRect(40, 40, 140, 140), nullptr, 0));
    OpenByClick();
    screen.Move(CellPoint(2, 9));
    // Activating another window closes the palette and takes the hovered cell as the choice, with
    // one notification.
    other.SetActiveWindow();
    screen.RunUntilIdle();
    EXPECT_FALSE(picker().IsPopupOpen());
    EXPECT_EQ(picker().GetColor(), PaletteCellColor(19 * 9 + 2));
    EXPECT_EQ(d().Count(pickerId()), 1);
    other.DestroyWindow();
}

TEST_F(PickerTest, ThePopupGoesWithItsPickersDialog) {
    OpenByClick();
    HWND popup = picker().GetPopup();
    // Destroying the dialog takes the open popup with it, releases the capture and unregisters the
    // class.
    d().DestroyWindow();
    screen.RunUntilIdle();
    EXPECT_FALSE(::IsWindow(popup));
    EXPECT_EQ(GetCapture(), nullptr);
    WNDCLASS wc;
    EXPECT_FALSE(::GetClassInfo(AfxGetInstanceHandle(), u"ColorPalette", &wc));
}

// The window manager's close request on the open palette, or its window
// destroyed from outside before the pointer moved: no colour is chosen, and
// the next click on the picker opens a palette again instead of holding on to
// the one that is gone.
TEST_F(PickerTest, APaletteClosedFromOutsideLeavesThePickerWorking) {
    struct Case {
        const char* name;
        // Each case closes the open palette in its own way, given the fixture and the popup's
        // handle.
        std::function<void(PickerTest&, HWND popup)> close;
    } cases[] = {
        {"close request", [](PickerTest& t, HWND popup) { t.screen.backend().InjectCloseRequest(Rec(popup)->native); }},
        {"destroyed", [](PickerTest&, HWND popup) { ::DestroyWindow(popup); }},
    };
    int row = 2;   // a cell not hovered before: entering it takes its colour
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const COLORREF before = picker().GetColor();
        OpenByClick();
        const HWND popup = picker().GetPopup();
        c.close(*this, popup);
        // One pass may leave work behind, since the close request arrives posted, so the loop runs
        // until nothing is pending.
        do screen.RunUntilIdle();
        while (HasPendingWork());   // the close request arrives as a posted WM_CLOSE
        EXPECT_FALSE(::IsWindow(popup));
        EXPECT_EQ(picker().GetColor(), before);
        EXPECT_EQ(d().Count(pickerId()), 0);
        OpenByClick();
        ASSERT_TRUE(::IsWindow(picker().GetPopup())) << "the next click opened no palette";
        // The two cases click rows 2 and 3 of column 5.
        ClickAt(CellPoint(5, row));
        EXPECT_FALSE(picker().IsPopupOpen());
        EXPECT_EQ(picker().GetColor(), PaletteCellColor(19 * row + 5));
        ++row;
        // Puts the colour back and clears the commands, so the next case counts from zero.
        picker().SetColor(before);
        screen.RunUntilIdle();
        d().commands.clear();
    }
}

// The palette keeps the cell hovered last from one opening to the next (for
// its focus frame). Entering that cell again after the candidate came from
// elsewhere (the picker's own colour at a new opening, a pixel off the
// palette) takes the cell's colour again: a click there gives what it shows.
TEST_F(PickerTest, EnteringTheCellHoveredLastAgainTakesItsColour) {
    // Cell (9, 4), index 85, is the cell the palette remembers in every part below.
    const COLORREF cellColour = PaletteCellColor(19 * 4 + 9);
    OpenByClick();
    const CPoint cell = CellPoint(9, 4);   // the palette opens at the same place every time
    ClickAt(cell);
    ASSERT_EQ(picker().GetColor(), cellColour);

    // A new opening, the colour having been changed elsewhere meanwhile.
    picker().SetColor(RGB(1, 2, 3));
    screen.RunUntilIdle();
    OpenByClick();
    // The remembered cell is kept even though the candidate now starts as RGB(1, 2, 3).
    ASSERT_EQ(PaletteHoveredCell(), 19 * 4 + 9);
    ClickAt(cell);
    EXPECT_EQ(picker().GetColor(), cellColour) << "after reopening";

    // Out of the palette and straight back onto the same cell.
    picker().SetColor(RGB(1, 2, 3));
    screen.RunUntilIdle();
    OpenByClick();
    // Enters from the neighbouring cell onto the remembered one, then moves 20 pixels left of the
    // popup. There the eyedropper makes a screen pixel the candidate.
    screen.Move(CellPoint(8, 4));
    screen.Move(cell);
    screen.Move(PopupRect().left - 20, cell.y);
    EXPECT_NE(PaletteCurrentColor(), cellColour);
    // Coming back onto the remembered cell must take its colour again, so the click gives what the
    // cell shows.
    ClickAt(cell);
    EXPECT_EQ(picker().GetColor(), cellColour) << "after leaving the palette";
}
