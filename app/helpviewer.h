// The help stand-in: opens the help file at a topic's context number with an
// installed viewer, xchm when there is one (it takes the context number), else
// whatever the desktop opens the file with (xdg-open, at the file's start).
// A missing file or a missing viewer is told in one message box; the program
// carries on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/types.h"
#include "platform/win/messages.h"

class HelpViewer {
public:
    enum class Outcome { Opened, MissingFile, NoViewer, NotStarted };

    // Where programs are looked for and how one is started (without waiting
    // for it); tests replace them.
    using Finder = std::function<std::string(const std::string& program)>;   // full path or ""
    using Starter = std::function<bool(const std::vector<std::string>& argv)>;

    HelpViewer();
    void SetFinder(Finder finder) { m_find = std::move(finder); }
    void SetStarter(Starter starter) { m_start = std::move(starter); }

    // Opens `file` at `context`; on failure shows one message box owned by
    // `owner` (may be null) and says why.
    Outcome Open(HWND owner, const CString& file, UINT context);
    // The same without the message, and the words the message would use.
    Outcome Launch(const CString& file, UINT context, std::string* why);

private:
    Finder m_find;
    Starter m_start;
};

// The program's viewer, used by the diary window's Help.
HelpViewer& ProgramHelpViewer();

// Looks for an executable in $PATH; "" when there is none.
std::string FindInPath(const std::string& program);
// Starts a program detached from this one (its own session, reaped at once).
bool StartDetached(const std::vector<std::string>& argv);
