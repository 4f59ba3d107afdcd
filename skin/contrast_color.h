// The text colour on a state colour: each channel inverted, red and blue
// swapped. Shared by the colour pickers and the diary's rows.
#pragma once

#include "platform/base/types.h"

constexpr COLORREF ContrastColor(COLORREF c) {
    return RGB(255 - GetBValue(c), 255 - GetGValue(c), 255 - GetRValue(c));
}
