// What the sorting unit of the grid keeps between header clicks.
#pragma once

#include "platform/base/types.h"

struct GridSortState {
    int sortColumn = -1;   // column of the last header-click sort
    BOOL sortAscending = TRUE;
};
