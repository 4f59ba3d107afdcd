// The palette popup of the colour pickers: window class "ColorPalette",
// driven by one window procedure, its state held once for the program
// (only one popup is open at a time, since the open one holds the capture).
//
// Layout (client coordinates; 191 x 150 with a one-pixel border): 19 x 12
// cells at a pitch of 10 (column 0 greys, 1 to 18 the colour cube) with
// black grid lines; below, a light grey strip with the swatch of the
// candidate colour, its hexadecimal value and the more-colours button.
//
// The candidate is always the colour on screen under the pointer: over the
// palette when a new cell is entered, anywhere else on every move; over the
// grey strip it falls back to the starting colour (cancel).
#pragma once

#include "platform/gfx/dc.h"
#include "platform/win/user.h"

constexpr const char16_t* kPaletteClassName = u"ColorPalette";
constexpr const char16_t* kPaletteTitle = u"Palatte";
constexpr int kPaletteWidth = 191;
constexpr int kPaletteHeight = 150;
constexpr int kPaletteColumns = 19;
constexpr int kPaletteRows = 12;
constexpr int kPaletteCellPitch = 10;
constexpr int IDC_PALETTE_MORE = 100;

// The colour of cell 19 × row + column.
COLORREF PaletteCellColor(int index);
// The cell's fill, client coordinates (right and bottom exclusive).
CRect PaletteCellRect(int index);
// The swatch area that a new candidate repaints.
CRect PaletteSwatchArea();
// "#RRGGBB" of a colour.
CString PaletteHexText(COLORREF colour);

// Registers the class; false when that fails and no such class exists.
bool RegisterPaletteClass();
void UnregisterPaletteClass();
LRESULT PaletteWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What the popup holds now (tests and the picker read it).
COLORREF PaletteCurrentColor();
int PaletteHoveredCell();
