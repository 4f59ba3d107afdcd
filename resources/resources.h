// The program's resources by number: dialog templates, bitmaps, cursors.
#pragma once

#include <vector>

#include "platform/base/types.h"

struct CursorImage;

// Registers every dialog template, bitmap and cursor of the program. Safe to
// call again; cursors need the window system running, so call it after
// InitWindowSystem.
void RegisterProgramResources();

// The skin's bitmaps (373 to 385, 472 to 474) and the arrow cursor 368.
void RegisterSkinResources();
bool FindSkinBitmapBytes(UINT id, std::vector<BYTE>& bmpBytes);
bool FindSkinCursor(UINT id, CursorImage& image);
constexpr UINT kArrowCursorId = 368;
