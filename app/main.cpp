// diary: the work diary.
//   diary [--data-dir DIR]                        in a window on the display ($DISPLAY)
//   diary [--data-dir DIR] --screenshot FILE.png  on the virtual screen: set up,
//        write the window as a PNG, then close it as a user would (Close), so
//        the colour file is written as at every end.
#include <cstdio>
#include <string>

#include "app/diaryapp.h"
#include "app/screenshot.h"
#include "platform/backend/backend_choice.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/win/user.h"
#include "resources/resources.h"

namespace {

// Once the window is up: the picture, then a click on Close.
void ShootThenClose(HeadlessBackend& screen, const std::string& path, bool* written) {
    CWnd* wnd = AfxGetApp() ? AfxGetApp()->m_pMainWnd : nullptr;
    if (!wnd) return;
    std::string error;
    *written = WriteWindowShot(*wnd, path, &error);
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

}  // namespace

int main(int argc, char** argv) {
    const DiaryCommandLine cmd = ParseCommandLine(argc, argv);
    if (!cmd.error.empty()) {
        std::fprintf(stderr, "diary: %s\n", cmd.error.c_str());
        return 2;
    }
    BackendChoice choice = ChooseBackend(!cmd.screenshot.empty());
    if (cmd.screenshot.empty() && choice.headless) {
        std::fprintf(stderr, "diary: %s; use diary --screenshot FILE.png\n", choice.note.c_str());
        return 2;
    }
    if (!InitWindowSystem(choice.backend.get())) {
        std::fprintf(stderr, "diary: the window system did not start\n");
        return 1;
    }
    RegisterProgramResources();
    bool written = false;
    if (!cmd.screenshot.empty())
        if (auto* screen = dynamic_cast<HeadlessBackend*>(choice.backend.get()))
            screen->QueueStep([screen, &cmd, &written] { ShootThenClose(*screen, cmd.screenshot, &written); });
    int code = 0;
    {
        CDiaryApp app;
        code = app.Run(argc, argv);
    }
    ShutdownWindowSystem();
    if (!cmd.screenshot.empty()) {
        if (!written) return 1;
        std::printf("%s\n", cmd.screenshot.c_str());
    }
    return code;
}
