// Help on a real display: pressing the help box of the diary window opens the
// installed viewer on the help file that lies beside the program (asked for
// the diary window's topic, context 1003; the review picture shows it).
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "tests/x11/xvfb_session.h"

namespace {

using X11Help = X11Test;

std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

TEST_F(X11Help, TheHelpBoxOpensTheViewerOnTheHelpFile) {
    if (RunTool("command -v xchm > /dev/null") != 0) GTEST_SKIP() << "xchm is not installed";
    const std::string dir = TempPath("help-data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/home");
    // The viewer keeps its settings and history in HOME: the test's own.
    pid_t diary = SpawnTool("HOME=" + dir + "/home XDG_DATA_HOME=" + dir + "/xdg exec " + VELMORA_DIARY_PROGRAM +
                            " --data-dir " + dir);
    const std::string ids = TempPath("help-id.txt");
    ASSERT_EQ(RunTool("timeout 20 xdotool search --sync --onlyvisible --name '^Diary$' > " + ids), 0);
    CRect win;
    ASSERT_TRUE(m_peer->RootRect(std::stoul(ReadFile(ids)), &win));

    // The help box: 17 x 21 pixels left of the close box in the caption row.
    ASSERT_EQ(RunTool("xdotool mousemove " + At(CPoint(win.right - 42 + 8, win.top + 10)) + " click 1"), 0);
    ASSERT_EQ(RunTool("timeout 30 xdotool search --sync --onlyvisible --name 'Work Diary Help' > " + ids), 0)
        << "a viewer window showing the help file's title";
    const std::string viewer = ReadFile(ids).substr(0, ReadFile(ids).find('\n'));
    // A picture of it for review; the viewer takes a moment to fill the page.
    RunTool("sleep 2; xwd -silent -id " + viewer + " > " + TempPath("help_viewer.xwd"));
    const std::string viewerPid = TempPath("help-pid.txt");
    if (RunTool("xdotool getwindowpid " + viewer + " > " + viewerPid) == 0)
        ::kill(pid_t(std::stol(ReadFile(viewerPid))), SIGTERM);

    ASSERT_EQ(RunTool("xdotool mousemove " + At(CPoint(win.right - 12, win.top + 10)) + " click 1"), 0);
    int status = -1;
    ASSERT_TRUE(PumpUntilFinished(diary, 10000, &status));
    EXPECT_EQ(status, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
