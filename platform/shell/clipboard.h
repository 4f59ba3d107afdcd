// The clipboard, behind its own interface: text in the program's ANSI code
// page (UTF-8 here), as CF_TEXT carries it but without its trailing zero,
// which belongs to CF_TEXT and never reaches another program.
//
// With a window system running, the clipboard is the display's (the CLIPBOARD
// selection on X11, the virtual screen's own on the headless backend), so
// every control of the program and every other program sees one clipboard;
// without one an in-process clipboard stands in.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend/backend.h"

class IClipboard {
public:
    virtual ~IClipboard() = default;
    virtual bool SetText(std::string_view ansi) = 0;
    // The text, or why there is none: nothing to read, or a text another
    // program offered that was refused (too large, unreadable).
    virtual ClipboardRead ReadText(std::string* ansi) = 0;
    bool GetText(std::string* ansi) { return ReadText(ansi) == ClipboardRead::Text; }
    // Whether there is text to paste, without reading it.
    virtual bool HasText() = 0;
};

// An in-process clipboard: tests and programs without a display.
class CMemoryClipboard : public IClipboard {
public:
    bool SetText(std::string_view ansi) override;
    ClipboardRead ReadText(std::string* ansi) override;
    bool HasText() override { return m_has; }

private:
    bool m_has = false;
    std::string m_text;
};

// The clipboard the program uses now.
IClipboard& GetClipboard();
// Replaces it (null: back to the usual choice); not owned.
void SetClipboardOverride(IClipboard* clipboard);
