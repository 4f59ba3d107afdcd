// The diary's colours live in memory until the window closes; a display that
// goes away or an end signal must still write them. Each case runs the
// program on an X server of its own, changes the first state colour with its
// picker, then ends the run the hard way.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "diary/diaryfile.h"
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

// The top-left corner of the visible window with this exact title.
CPoint WindowAt(const std::string& on, const std::string& title) {
    const std::string geometry = TempPath("diary-end-geometry.txt");
    if (RunTool(on + "timeout 20 xdotool search --sync --onlyvisible --name '^" + title +
                "$' getwindowgeometry --shell > " + geometry) != 0)
        return CPoint(-1, -1);
    const std::string g = ReadFile(geometry);
    return CPoint(std::stoi(g.substr(g.find("X=") + 2)), std::stoi(g.substr(g.find("Y=") + 2)));
}

// The centre of a control given in dialog units, on the screen.
CPoint OnScreen(CPoint window, const CRect& dlu) {
    return window + DialogUnitsToPixels(dlu, DialogBaseUnits(u"MS Sans Serif", 8)).CenterPoint();
}

std::string ClickAt(CPoint p) {
    return "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " sleep 0.2 click 1";
}

// Opens the picker there, then clicks far from the window: the palette's
// eyedropper takes the root window's colour.
std::string PickRootColour(CPoint picker) {
    return ClickAt(picker) + " sleep 0.8 mousemove 40 40 sleep 0.2 mousemove 45 43 sleep 0.2 click 1";
}

// The records in Diary.tmp once it holds `count` of them (each change
// rewrites it), or what it holds after timeoutMs.
CDiaryRecordList WaitForRecords(const std::string& path, size_t count, int timeoutMs = 10000) {
    CDiaryRecordList records;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        records.clear();
        const std::string bytes = ReadFile(path);
        if (!bytes.empty() && !DecodeDiary(bytes, records).damaged && records.size() == count) break;
        usleep(100 * 1000);
    }
    return records;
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
        const CPoint win = WindowAt(on, "Diary");
        ASSERT_GE(win.x, 0) << "the diary window did not show";
        // The "on Schedule" picker, then a click far from the window: the
        // palette's eyedropper takes the root window's colour there.
        ASSERT_EQ(RunTool(on + "xsetroot -solid '#2A7F3C'"), 0);
        ASSERT_EQ(RunTool(on + PickRootColour(OnScreen(win, CRect(7, 387, 57, 401)))), 0);
        usleep(800 * 1000);
        if (c.editorOpen) {
            ASSERT_EQ(RunTool(on + ClickAt(OnScreen(win, CRect(283, 387, 333, 401)))), 0);
            ASSERT_GE(WindowAt(on, "Write Diary").x, 0) << "New opened no editor";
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

namespace {

// Records written through the record editor and one deleted again, a colour
// changed, then the X server killed: the files hold the run's last state.
TEST(X11DiaryEnd, TheRunsLastRecordsAndItsColourAreOnDiskWhenTheDisplayIsLost) {
    std::string why;
    if (!SharedServer(&why)) GTEST_SKIP() << "no Xvfb: " << why;
    XvfbServer own;
    ASSERT_TRUE(own.Start(&why)) << why;
    const std::string on = "DISPLAY=" + own.Display() + " ";
    const std::string dir = TempPath("diary-end-records");
    const std::string err = TempPath("diary-end-records-stderr.txt");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const pid_t diary = SpawnTool(on + "XDG_DATA_HOME=" + dir + "/xdg exec " + VELMORA_DIARY_PROGRAM + " --data-dir " +
                                  dir + " 2> " + err);
    const CPoint win = WindowAt(on, "Diary");
    ASSERT_GE(win.x, 0) << "the diary window did not show";
    const std::string diaryFile = dir + "/Diary.tmp";

    // New, a title, Enter (OK): three records, each saved at once.
    const char* titles[] = {"alpha", "beta", "gamma"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(titles[i]);
        ASSERT_EQ(RunTool(on + ClickAt(OnScreen(win, CRect(283, 387, 333, 401)))), 0);
        const CPoint editor = WindowAt(on, "Write Diary");
        ASSERT_GE(editor.x, 0) << "New opened no editor";
        ASSERT_EQ(RunTool(on + ClickAt(OnScreen(editor, CRect(7, 87, 385, 101))) + " sleep 0.2 type --delay 30 " +
                          titles[i] + " && " + on + "xdotool sleep 0.2 key Return"),
                  0);
        ASSERT_EQ(WaitForRecords(diaryFile, i + 1).size(), i + 1);
    }
    // Rows run newest first: the top row is gamma. Choose it and Delete.
    const CPoint topRow = win + CPoint(30, 21 + 1 + 16 + 8);
    ASSERT_EQ(RunTool(on + ClickAt(topRow) + " sleep 0.3"), 0);
    ASSERT_EQ(RunTool(on + ClickAt(OnScreen(win, CRect(445, 387, 495, 401)))), 0);
    const CDiaryRecordList last = WaitForRecords(diaryFile, 2);
    ASSERT_EQ(last.size(), 2u) << "Delete removed one record";

    // "behind Schedule" takes the root window's colour with the eyedropper.
    ASSERT_EQ(RunTool(on + "xsetroot -solid '#2A7F3C'"), 0);
    ASSERT_EQ(RunTool(on + PickRootColour(OnScreen(win, CRect(56, 387, 129, 401)))), 0);
    usleep(800 * 1000);
    const std::string before = ReadFile(diaryFile);

    kill(own.Pid(), SIGKILL);
    int status = 0;
    ASSERT_TRUE(WaitForExit(diary, 10000, &status)) << "the program ended";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE);
    EXPECT_NE(ReadFile(err).find("lost the connection to the display"), std::string::npos) << ReadFile(err);
    EXPECT_EQ(ReadFile(diaryFile), before) << "the end does not rewrite the records";
    CDiaryRecordList onDisk;
    ASSERT_FALSE(DecodeDiary(ReadFile(diaryFile), onDisk).damaged);
    ASSERT_EQ(onDisk.size(), 2u);
    EXPECT_EQ(onDisk[0].m_strTitle, u"alpha");
    EXPECT_EQ(onDisk[1].m_strTitle, u"beta");
    for (const CDiaryRecordDlg& r : onDisk) {
        EXPECT_EQ(r.m_strState, u"on Schedule");
        EXPECT_EQ(r.m_strWeather, u"Sunny");
        EXPECT_EQ(r.m_timeExpire - r.m_timeStart, 86400);
    }
    const std::string colours = ReadFile(dir + "/DiaryColor.tmp");
    ASSERT_EQ(colours.size(), 16u);
    EXPECT_EQ(colours.substr(4, 4), std::string("\x2A\x7F\x3C\0", 4)) << "the changed colour was written";
    EXPECT_EQ(colours.substr(0, 4), kDefaultColours.substr(0, 4));
    EXPECT_EQ(colours.substr(8), kDefaultColours.substr(8));
    own.Stop();
    std::filesystem::remove_all(dir);
}

}  // namespace
