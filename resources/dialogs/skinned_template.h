// Pieces every skinned dialog template shares: a popup without caption or
// border with its own taskbar button, owner-drawn text buttons for the skin,
// the close box, and the words of the two lists.
#pragma once

#include <vector>

#include "platform/controls/ctrlconst.h"
#include "platform/controls/dlgtemplate.h"

// Client size cx x cy dialog units; the caption is set at initialisation.
DialogTemplate SkinnedDialogTemplate(int cx, int cy);
// A 36 x 14 owner-drawn push button at (x, y) that the skin paints.
void AddSkinTextButton(DialogTemplate& t, int id, const char16_t* text, int x, int y);
// The close box 1064 in the top right corner of a dialog cx units wide; the
// dialog moves it to its exact pixel place when it starts.
void AddSkinCloseBox(DialogTemplate& t, int cx);

std::vector<CString> WeatherWords();
std::vector<CString> ScheduleStates();
