// The numbers of the edit commands the grid answers to (the platform's
// standard edit command numbers), as a host's menus and toolbars send them.
#pragma once

#include "platform/base/types.h"

constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_SELECT_ALL = 57642;
