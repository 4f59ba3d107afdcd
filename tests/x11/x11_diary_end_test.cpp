// The diary's colours live in memory until the window closes; a display that
// goes away or an end signal must still write them. Each case runs the
// program on an X server of its own, changes the first state colour with its
// picker, then ends the run the hard way.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/controls/dlgtemplate.h"
#include "tests/x11/xvfb_session.h"

namespace {

const std::string kDefaultColours("\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xC8\xC8\xC8\0", 16);

bool WaitForExit(pid_t pid, int timeoutMs, int* status) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (waitpid(pid, status, WNOHANG) == pid) return true;
        usleep(50 * 1000);
    }
    return false;
}

struct EndCase {
    const char* name;
    bool killServer;     // else the signal goes to the program
    int signal;
    int exitCode;
    const char* said;    // on standard error
    bool editorOpen;     // the record editor's modal loop runs inside the window's
};

TEST(X11DiaryEnd, TheColoursChosenInTheRunAreWrittenWhenTheDisplayIsLostOrASignalEndsIt) {
    std::string why;
    if (!SharedServer(&why)) GTEST_SKIP() << "no Xvfb: " << why;
    const EndCase cases[] = {
        {"X server killed", true, SIGKILL, EXIT_FAILURE, "lost the connection to the display", false},
        {"SIGTERM", false, SIGTERM, 128 + SIGTERM, "ending on signal 15", false},
        {"SIGHUP", false, SIGHUP, 128 + SIGHUP, "ending on signal 1", false},
        {"SIGINT with the editor open", false, SIGINT, 128 + SIGINT, "ending on signal 2", true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        XvfbServer own;
        ASSERT_TRUE(own.Start(&why)) << why;
        const std::string on = "DISPLAY=" + own.Display() + " ";
        const std::string dir = TempPath("diary-end-data");
        const std::string err = TempPath("diary-end-stderr.txt");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        pid_t diary = SpawnTool(on + "XDG_DATA_HOME=" + dir + "/xdg exec " + VELMORA_DIARY_PROGRAM + " --data-dir " +
                                dir + " 2> " + err);
        const std::string geometry = TempPath("diary-end-geometry.txt");
        ASSERT_EQ(RunTool(on + "timeout 20 xdotool search --sync --onlyvisible --name '^Diary$' getwindowgeometry "
                               "--shell > " + geometry),
                  0);
        const std::string g = ReadFile(geometry);
        const CPoint win(std::stoi(g.substr(g.find("X=") + 2)), std::stoi(g.substr(g.find("Y=") + 2)));
        // The "on Schedule" picker, then a click far from the window: the
        // palette's eyedropper takes the root window's colour there.
        ASSERT_EQ(RunTool(on + "xsetroot -solid '#2A7F3C'"), 0);
        auto onScreen = [&](const CRect& dlu) {
            return win + DialogUnitsToPixels(dlu, DialogBaseUnits(u"MS Sans Serif", 8)).CenterPoint();
        };
        const CPoint picker = onScreen(CRect(7, 387, 57, 401));
        ASSERT_EQ(RunTool(on + "xdotool mousemove " + std::to_string(picker.x) + " " + std::to_string(picker.y) +
                          " sleep 0.3 click 1 sleep 0.8 mousemove 40 40 sleep 0.2 mousemove 45 43 sleep 0.2 click 1"),
                  0);
        usleep(800 * 1000);
        if (c.editorOpen) {
            const CPoint newButton = onScreen(CRect(283, 387, 333, 401));
            ASSERT_EQ(RunTool(on + "xdotool mousemove " + std::to_string(newButton.x) + " " +
                              std::to_string(newButton.y) + " click 1 && " + on +
                              "timeout 10 xdotool search --sync --onlyvisible --name '^Write Diary$' >/dev/null"),
                      0);
        }
        ASSERT_FALSE(std::filesystem::exists(dir + "/DiaryColor.tmp")) << "nothing wrote the colours yet";

        kill(c.killServer ? own.Pid() : diary, c.signal);
        int status = 0;
        ASSERT_TRUE(WaitForExit(diary, 10000, &status)) << "the program ended";
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        EXPECT_NE(ReadFile(err).find(c.said), std::string::npos) << ReadFile(err);
        const std::string colours = ReadFile(dir + "/DiaryColor.tmp");
        ASSERT_EQ(colours.size(), 16u);
        EXPECT_EQ(colours.substr(0, 4), std::string("\x2A\x7F\x3C\0", 4)) << "the changed colour was written";
        EXPECT_EQ(colours.substr(4), kDefaultColours.substr(4));
        own.Stop();
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
