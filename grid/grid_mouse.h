// What the mouse unit of the grid keeps between messages, and the window a
// double click reports to.
#pragma once

#include "grid/cellcoord.h"
#include "platform/base/geometry.h"
#include "platform/base/types.h"
#include "platform/win/messages.h"

// The window that shows the diary's records implements this, so a double
// click in its grid opens the record editor without the grid knowing the
// diary.
class IGridOwnerDiary {
public:
    virtual ~IGridOwnerDiary() = default;
    // The Modify command: edits the record in the row of the grid's
    // lastClickedCell (it refuses the heading row itself).
    virtual void OnModify() = 0;
};

// The auto-scroll timer's identifier.
constexpr UINT_PTR kAutoScrollTimerId = 513;
// Fires once after a refused drop, so the message about it waits until the
// other program has its answer and is not held up by the box.
constexpr UINT_PTR kDropRefusedTimerId = 514;

struct GridMouseState {
    CPoint buttonDownPoint;
    CPoint lastMousePoint;
    // The cell under the last press; for a border drag, the row or column
    // whose border moves.
    CellCoord buttonDownCell;
    UINT_PTR autoScrollTimer = 0;
    // The cell of the last press or double click; the diary reads it.
    CellCoord lastClickedCell;
    IGridOwnerDiary* ownerDiary = nullptr;
    // 1: a double click calls ownerDiary's Modify command.
    int notifyDiaryOnDoubleClick = 0;
};
