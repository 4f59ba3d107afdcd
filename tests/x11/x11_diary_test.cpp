// The diary program on a real X display, driven with xdotool as a user would:
// start it on an empty data directory, add a record through New and the
// keyboard, open it again with a double click, and close the window.
#include <unistd.h>

#include <filesystem>

#include "platform/controls/dlgtemplate.h"
#include "tests/x11/xvfb_session.h"

namespace {

using X11Diary = X11Test;

std::string Utf16(const std::string& ascii) {
    std::string out;
    for (char c : ascii) out += std::string{c, '\0'};
    return out;
}

// The middle of a control placed in dialog units, on the screen.
CPoint ControlCentre(const CRect& dialogOnScreen, const CRect& dlu) {
    const CRect px = DialogUnitsToPixels(dlu, DialogBaseUnits(u"MS Sans Serif", 8));
    return CPoint(dialogOnScreen.left + px.CenterPoint().x, dialogOnScreen.top + px.CenterPoint().y);
}

std::string At(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// The diary started on an empty data directory.
pid_t StartDiary(const std::string& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // XDG_DATA_HOME: the service file an ordinary start writes stays in the test.
    return SpawnTool("XDG_DATA_HOME=" + dir + "/xdg exec " + VELMORA_DIARY_PROGRAM + " --data-dir " + dir);
}

// The managed window on top, as the window manager stacks them.
unsigned long TopManagedWindow() {
    const std::string out = TempPath("stacking.txt");
    if (RunTool("xprop -root _NET_CLIENT_LIST_STACKING > " + out) != 0) return 0;
    const std::string list = ReadFile(out);
    const size_t last = list.rfind("0x");
    return last == std::string::npos ? 0 : std::stoul(list.substr(last), nullptr, 16);
}

TEST_F(X11Diary, NewWithTheKeyboardDoubleClickOpensTheEditorAndClosingWritesTheColours) {
    const std::string dir = TempPath("diary-data");
    pid_t diary = StartDiary(dir);
    const std::string ids = TempPath("diary-id.txt");
    ASSERT_EQ(RunTool("timeout 20 xdotool search --sync --onlyvisible --name '^Diary$' > " + ids), 0);
    const unsigned long xid = std::stoul(ReadFile(ids));
    CRect win;
    ASSERT_TRUE(m_peer->RootRect(xid, &win));

    // New, then the title typed into the editor and Enter for OK.
    ASSERT_EQ(RunTool("xdotool mousemove " + At(ControlCentre(win, CRect(283, 387, 333, 401))) + " click 1"), 0);
    ASSERT_EQ(RunTool("timeout 10 xdotool search --sync --onlyvisible --name '^Write Diary$' > " + ids), 0);
    CRect editor;
    ASSERT_TRUE(m_peer->RootRect(std::stoul(ReadFile(ids)), &editor));
    ASSERT_EQ(RunTool("xdotool mousemove " + At(ControlCentre(editor, CRect(7, 87, 385, 101))) +
                      " click 1 sleep 0.2 type 'Call the bank'"),
              0);
    ASSERT_EQ(RunTool("xdotool key Return"), 0);
    const std::string diaryFile = dir + "/Diary.tmp";
    bool saved = PumpUntil([&] { return ReadFile(diaryFile).find(Utf16("Call the bank")) != std::string::npos; },
                           10000);
    ASSERT_TRUE(saved) << "Diary.tmp holds the new record";
    EXPECT_EQ(ReadFile(diaryFile).substr(0, 4), std::string("\x01\0\0\0", 4));
    ASSERT_EQ(RunTool("timeout 10 sh -c 'while xdotool search --onlyvisible --name \"^Write Diary$\" >/dev/null; "
                      "do sleep 0.1; done'"),
              0)
        << "the editor closed";

    // A double click on the record's row (row 1, under the 16-pixel header).
    const CPoint row(win.left + 60, win.top + 21 + 1 + 16 + 8);
    ASSERT_EQ(RunTool("xdotool mousemove " + At(row) + " click --repeat 2 --delay 80 1"), 0);
    ASSERT_EQ(RunTool("timeout 10 xdotool search --sync --onlyvisible --name '^Write Diary$' > " + ids), 0)
        << "the double click opened the editor";
    ASSERT_TRUE(m_peer->RootRect(std::stoul(ReadFile(ids)), &editor));
    ASSERT_EQ(RunTool("xdotool mousemove " + At(ControlCentre(editor, CRect(232, 333, 268, 347))) + " click 1"), 0);
    ASSERT_EQ(RunTool("timeout 10 sh -c 'while xdotool search --onlyvisible --name \"^Write Diary$\" >/dev/null; "
                      "do sleep 0.1; done'"),
              0)
        << "Cancel closed the editor";

    // The close box in the top right corner ends the program.
    ASSERT_EQ(RunTool("xdotool mousemove " + At(CPoint(win.right - 12, win.top + 10)) + " click 1"), 0);
    int status = -1;
    ASSERT_TRUE(PumpUntilFinished(diary, 10000, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(dir + "/DiaryColor.tmp"),
              std::string("\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xFF\xFF\xFF\0\xC8\xC8\xC8\0", 16));
    EXPECT_NE(ReadFile(diaryFile).find(Utf16("Call the bank")), std::string::npos);
    std::filesystem::remove_all(dir);
}

// Under a window manager that frames its windows, the editor opens above the
// diary window, where the user sees it, and stays there: it once opened
// behind it, the diary raised over it while the manager was still framing
// it, and a click on the diary buried it.
TEST_F(X11Diary, UnderAWindowManagerTheEditorOpensAboveTheDiary) {
    if (RunTool("command -v openbox > /dev/null") != 0) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(StartWindowManager()) << "openbox took the screen";
    const std::string dir = TempPath("diary-data-wm");
    pid_t diary = StartDiary(dir);
    const std::string ids = TempPath("diary-id.txt");
    ASSERT_EQ(RunTool("timeout 20 xdotool search --sync --onlyvisible --name '^Diary$' > " + ids), 0);
    const unsigned long xid = std::stoul(ReadFile(ids));
    ASSERT_TRUE(PumpUntil([&] { return TopManagedWindow() == xid; }, 5000)) << "the diary is framed";
    CRect win;
    ASSERT_TRUE(m_peer->RootRect(xid, &win));

    ASSERT_EQ(RunTool("xdotool mousemove " + At(ControlCentre(win, CRect(283, 387, 333, 401))) + " click 1"), 0);
    ASSERT_EQ(RunTool("timeout 10 xdotool search --sync --onlyvisible --name '^Write Diary$' > " + ids), 0);
    const unsigned long editor = std::stoul(ReadFile(ids));
    Settle(500);   // every restack done
    EXPECT_EQ(TopManagedWindow(), editor) << "the editor is on top";
    // A click on the diary, disabled while the editor is open, leaves the
    // editor on top: the manager knows the editor belongs to the diary.
    ASSERT_EQ(RunTool("xdotool mousemove " + At(CPoint(win.left + 20, win.bottom - 80)) + " click 1"), 0);
    Settle(500);
    EXPECT_EQ(TopManagedWindow(), editor) << "the editor stays on top";

    ASSERT_EQ(RunTool("xdotool key Escape"), 0);
    ASSERT_EQ(RunTool("timeout 10 sh -c 'while xdotool search --onlyvisible --name \"^Write Diary$\" >/dev/null; "
                      "do sleep 0.1; done'"),
              0);
    ASSERT_EQ(RunTool("xdotool key Escape"), 0);   // closes the diary window
    int status = -1;
    EXPECT_TRUE(PumpUntilFinished(diary, 10000, &status));
    EXPECT_EQ(status, 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
