// The message box: the text, a caption, an icon and the buttons MB_OK,
// MB_OKCANCEL or MB_YESNO ask for, as a modal dialog centred on its owner
// (or the screen). With MB_OK, Enter, Esc, a click on OK and closing the
// window all answer IDOK.
#pragma once

#include "platform/backend/backend.h"
#include "platform/base/text.h"
#include "platform/controls/ctrlconst.h"

int MessageBox(HWND owner, const char16_t* text, const char16_t* caption, UINT type = MB_OK);
// With the program's title as caption and the active window as owner.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
void SetMessageBoxAppTitle(const CString& title);
// On a screen nobody sees (a copy serving an automation client without a
// display) a message box could never be answered: unattended, it writes its
// caption and text to standard error and answers with its first button.
void SetMessageBoxesUnattended(bool unattended);
// The application's title, as message boxes and printed page headers show it.
CString GetMessageBoxAppTitle();

// Tells the user why a paste brought nothing when another program's text
// was refused (too large, unreadable), with the program's title as caption;
// an empty clipboard is not worth a message. True when a box was shown.
bool ReportPasteFailure(HWND owner, ClipboardRead result);
// The same for text another program dropped.
bool ReportDropFailure(HWND owner, ClipboardRead result);
