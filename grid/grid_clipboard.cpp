// Clipboard and drag-and-drop.
//
// FIXME: the text data source, pasting and dropping come with the clipboard
// and drag-and-drop work; these base versions do nothing yet.
#include "grid/gridctrl.h"

void CGridCtrl::ClearSelectedText() {}
COleDataSource* CGridCtrl::BuildTextDataSource() { return nullptr; }
BOOL CGridCtrl::PasteTextAt(int, int, COleDataObject*) { return FALSE; }
