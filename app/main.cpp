// diary: the work diary.
//   diary [--data-dir DIR]                        in a window on the display ($DISPLAY)
//   diary -Automation                             started by an automation client (the
//        session bus, through the service file an ordinary start writes)
//   diary [--data-dir DIR] --screenshot FILE.png  on the virtual screen: set up,
//        write the window as a PNG, then close it as a user would (Close), so
//        the colour file is written as at every end.
//   diary [--data-dir DIR] --print FILE.pdf       on the virtual screen: set up,
//        print the grid as the window shows it (every record, newest first)
//        as one PDF file on A4, then close as --screenshot does.
// SIGTERM, SIGINT and SIGHUP close the window as the user would (exit code
// 128 + the signal); a lost display writes the colours before the end.
#include <cstdio>
#include <string>

#include "app/diaryapp.h"
#include "app/end_signals.h"
#include "diary/workdiary.h"
#include "grid/grid_print.h"
#include "platform/backend/backend_choice.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/x11/x11_backend.h"
#include "platform/controls/msgbox.h"
#include "platform/win/user.h"
#include "platform/win/window_shot.h"
#include "resources/resources.h"

namespace {

// Once the window is up: the picture or the printout, then a click on Close.
void ShootThenClose(HeadlessBackend& screen, const DiaryCommandLine& cmd, bool* written) {
    CWnd* wnd = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    if (!wnd) return;
    std::string error;
    if (!cmd.print.empty()) {
        auto* diary = dynamic_cast<CWorkDiary*>(wnd);
        *written = diary && diary->Grid() && PrintGridToPdf(*diary->Grid(), cmd.print, PaperSize::A4, &error);
        if (!diary || !diary->Grid()) error = "the diary window has no grid";
    } else {
        *written = WriteWindowShot(*wnd, cmd.screenshot, &error);
    }
    if (!*written) std::fprintf(stderr, "diary: %s\n", error.c_str());
    CWnd* close = wnd->GetDlgItem(1044);
    if (!close) return;
    CRect rc;
    close->GetWindowRect(&rc);
    const CPoint at = rc.CenterPoint();
    screen.InjectMove(at.x, at.y);
    screen.InjectButton(1, true);
    screen.InjectButton(1, false);
}

// The display is gone: the diary's colours, only in memory until the window
// closes, are written before the backend ends the program.
void SaveColoursOfTheDiary() {
    CWnd* wnd = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    if (auto* diary = dynamic_cast<CWorkDiary*>(wnd)) diary->SaveColours();
}

}  // namespace

int main(int argc, char** argv) {
    const DiaryCommandLine cmd = ParseCommandLine(argc, argv);
    if (!cmd.error.empty()) {
        std::fprintf(stderr, "diary: %s\n", cmd.error.c_str());
        return 2;
    }
    const std::string& output = cmd.print.empty() ? cmd.screenshot : cmd.print;
    BackendChoice choice = ChooseBackend(!output.empty());
    // A copy a client started without a display serves it on the virtual screen.
    if (output.empty() && choice.headless && !cmd.automation) {
        std::fprintf(stderr, "diary: %s; use diary --screenshot FILE.png\n", choice.note.c_str());
        return 2;
    }
    if (!InitWindowSystem(choice.backend.get())) {
        std::fprintf(stderr, "diary: the window system did not start\n");
        return 1;
    }
    RegisterProgramResources();
    if (auto* x11 = dynamic_cast<X11Backend*>(choice.backend.get())) x11->SetDisplayLostHandler(SaveColoursOfTheDiary);
    InstallEndSignals(choice.backend.get());
    // Nobody can answer a message box on the virtual screen of a client's copy.
    if (choice.headless && cmd.automation) SetMessageBoxesUnattended(true);
    bool written = false;
    if (!output.empty())
        if (auto* screen = dynamic_cast<HeadlessBackend*>(choice.backend.get()))
            screen->QueueStep([screen, &cmd, &written] { ShootThenClose(*screen, cmd, &written); });
    int code = 0;
    {
        CDiaryApp app;
        code = app.Run(argc, argv);
    }
    ShutdownWindowSystem();
    if (EndSignalReceived()) return 128 + EndSignalReceived();
    if (!output.empty()) {
        if (!written) return 1;
        std::printf("%s\n", output.c_str());
    }
    return code;
}
