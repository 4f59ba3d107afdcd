/*
 * Starts one Xvfb server per test process and points DISPLAY at it, then gives tests the tools
 * they share: shell commands run blocking or in the background, a fixture that builds the X11
 * backend and a peer connection on that display, and loops that keep our own events flowing while
 * waiting on other processes. SetUp must succeed before any pump or XId call, since they all go
 * through m_x11. TestWnd records the input it gets. MessageBoxAnswerer closes modal boxes as they
 * appear and keeps their text.
 */
#include "tests/x11/xvfb_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/controls/ctrlconst.h"
#include "platform/gfx/dc.h"

namespace {

// Checks each PATH entry for an executable of that name, skipping empty entries; an unset PATH
// falls back to /usr/bin:/bin.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// The steady clock is used so deadlines do not move when the wall clock is changed.
std::int64_t Ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// ---------------------------------------------------------------- the server

bool XvfbServer::Start(std::string* error) {
    // The write end reaches Xvfb by number through -displayfd; the child inherits it because
    // pipe() leaves close-on-exec off.
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "pipe failed";
        return false;
    }
    // Recorded so that only this process stops the server, not a forked child that inherits the
    // object.
    m_parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        // Reached only when exec fails; the parent then reads end of file and reports no display.
        _exit(127);
    }
    // Closing our write end lets read() see end of file once the child's copy is gone; otherwise a
    // dead Xvfb would cost the full 20 seconds.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        *error = "fork failed";
        return false;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    // One byte at a time up to the newline, polling in 200 ms steps so the 20 s deadline is
    // rechecked; "1\n" gives the display ":1".
    std::int64_t deadline = Ms() + 20000;
    while (Ms() < deadline) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c;
        ssize_t n = read(fds[0], &c, 1);
        if (n <= 0) break;
        if (c == '\n') break;
        number.push_back(c);
    }
    close(fds[0]);
    if (number.empty()) {
        *error = "Xvfb did not report a display";
        // Kills and reaps the child even if it is still running but silent.
        Stop();
        return false;
    }
    m_display = ":" + number;
    return true;
}

void XvfbServer::Stop() {
    // waitpid reaps the server so no zombie is left behind.
    if (m_pid > 0 && getpid() == m_parent) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
}

// Only the first call tries to start a server; its failure text is kept and handed to every later
// caller, and DISPLAY is set so tools such as xdotool reach the same server.
XvfbServer* SharedServer(std::string* why) {
    static std::unique_ptr<XvfbServer> server;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        auto s = std::make_unique<XvfbServer>();
        if (s->Start(&failure)) {
            setenv("DISPLAY", s->Display().c_str(), 1);
            server = std::move(s);
        }
    }
    if (!server && why) *why = failure;
    return server.get();
}

// ---------------------------------------------------------------- tools

int RunTool(const std::string& command) {
    int status = std::system(command.c_str());
    // A command killed by a signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Does not wait; the caller must reap the child through Finished or PumpUntilFinished.
pid_t SpawnTool(const std::string& command) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

bool Finished(pid_t pid, int* status) {
    int st = 0;
    // WNOHANG returns at once; a child that is still running gives false.
    pid_t r = waitpid(pid, &st, WNOHANG);
    if (r != pid) return false;
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return true;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The pid keeps paths of test processes running side by side apart: pid 42 and "a.txt" give
// "/tmp/x11-42-a.txt" unless VELMORA_TEST_OUTPUT is set and non-empty.
std::string TempPath(const std::string& name) {
    const char* dir = std::getenv("VELMORA_TEST_OUTPUT");
    std::string base = dir && *dir ? dir : "/tmp";
    return base + "/x11-" + std::to_string(getpid()) + "-" + name;
}

// ---------------------------------------------------------------- fixture

void X11Test::SetUp() {
    std::string why;
    m_server = SharedServer(&why);
    if (!m_server) {
        // Only a missing Xvfb skips; an installed one that fails to start fails the test.
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/bootstrap installs it)";
        FAIL() << "Xvfb is installed but did not start: " << why;
    }
    for (const char* tool : {"xdotool", "xwd", "xclip", "xsetroot"})
        ASSERT_TRUE(OnPath(tool)) << tool << " is missing (scripts/bootstrap installs it)";
    std::string error;
    m_backend = CreateX11Backend(m_server->Display().c_str(), &error);
    ASSERT_TRUE(m_backend) << error;
    m_x11 = m_backend.get();
    ASSERT_TRUE(InitWindowSystem(m_x11));
    m_peer = X11Peer::Open(m_server->Display(), &error);
    ASSERT_TRUE(m_peer) << error;
}

void X11Test::TearDown() {
    // The window manager is reaped while pumping, so our loop keeps handling events while it
    // exits.
    if (m_windowManager > 0) {
        kill(m_windowManager, SIGTERM);
        int status = 0;
        PumpUntilFinished(m_windowManager, 5000, &status);
        m_windowManager = -1;
    }
    // Shut down only if SetUp got as far as creating the backend.
    if (m_x11) ShutdownWindowSystem();
    m_backend.reset();
    m_peer.reset();
}

bool X11Test::StartWindowManager() {
    // Ready once openbox has set _NET_SUPPORTING_WM_CHECK on the root window, checked through
    // xprop for up to 10 s.
    if (RunTool("command -v openbox > /dev/null") != 0) return false;
    m_windowManager = SpawnTool("exec openbox --sm-disable");
    const std::string check = TempPath("wmcheck.txt");
    if (!PumpUntil([&] {
            RunTool("xprop -root _NET_SUPPORTING_WM_CHECK > " + check + " 2>/dev/null");
            return ReadFile(check).find("window id") != std::string::npos;
        }, 10000))
        return false;
    Settle(500);   // and is done starting
    return true;
}

bool X11Test::PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    std::int64_t deadline = Ms() + timeoutMs;
    for (;;) {
        // The condition is tested after each idle run, so it is tested at least once even with a
        // zero timeout; the 10 ms wait bounds how long a change made by another process goes
        // unnoticed.
        RunUntilIdle();
        if (done()) return true;
        if (Ms() >= deadline) return false;
        m_x11->WaitForEvents(10);
    }
}

bool X11Test::PumpUntilFinished(pid_t pid, int timeoutMs, int* status) {
    bool ended = false;
    // The result is latched because Finished reaps the child on its first true, and a second
    // waitpid on that pid would no longer find it.
    bool ok = PumpUntil([&] { return ended = ended || Finished(pid, status); }, timeoutMs);
    if (!ok) {
        // On timeout the child is killed and reaped so it cannot outlive the test.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return ok;
}

void X11Test::Settle(int ms) {
    // Sync first so queued requests reach the server before the time starts; the extra second
    // keeps PumpUntil's own timeout from ending the wait early.
    m_x11->Sync();
    std::int64_t end = Ms() + ms;
    PumpUntil([&] { return Ms() >= end; }, ms + 1000);
}

unsigned long X11Test::XId(const CWnd& top) { return m_x11->XWindowForTitle(top.GetWindowText()); }

// ---------------------------------------------------------------- the test window

BOOL TestWnd::CreateTop(const CString& title, const CRect& rect, DWORD style, DWORD exStyle, CWnd* owner) {
    if (!CreateEx(exStyle, nullptr, title.c_str(), style, rect, owner, 0)) return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

LRESULT TestWnd::WindowProc(UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_NCHITTEST: {
        LRESULT hit = CWnd::WindowProc(msg, w, l);
        // With dragByBody, a press anywhere in the client area moves the window as if on the
        // caption.
        return dragByBody && hit == HTCLIENT ? HTCAPTION : hit;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        clicks.push_back({msg, CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)), w});
        // Presses and double clicks take focus; a button release does not.
        if (msg != WM_LBUTTONUP && GetFocus() != this) SetFocus();
        return 0;
    case WM_MOUSEMOVE:
        moves.push_back(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));
        return 0;
    case WM_MOUSEWHEEL:
        wheel.push_back(GET_WHEEL_DELTA_WPARAM(w));
        return 0;
    case WM_KEYDOWN:
        keyDowns.push_back(UINT(w));
        return 0;
    case WM_CHAR:
        if (w == 0x16) {   // Ctrl+V
            CString clip;
            if (GetBackend()->GetClipboardText(&clip)) typed += clip;
        } else if (w == 0x03) {   // Ctrl+C
            GetBackend()->SetClipboardText(typed);
        } else if (w == 0x08) {
            if (!typed.empty()) typed.pop_back();
        } else if (w >= 0x20) {
            typed.push_back(char16_t(w));
        }
        return 0;
    case WM_CLOSE:
        ++closeRequests;
        return 0;
    case WM_SETCURSOR:
        if (cursor && LOWORD(l) == HTCLIENT) {
            SetCursor(cursor);
            return TRUE;
        }
        break;
    case WM_ERASEBKGND:
        // Erasing is skipped because WM_PAINT fills the whole client area.
        return TRUE;
    case WM_PAINT: {
        CPaintDC dc(this);
        CRect rc;
        GetClientRect(&rc);
        dc.FillSolidRect(rc, m_colour);
        if (pattern) {
            // Every pixel differs from its neighbours, so a shifted or
            // swapped channel shows.
            for (int y = 0; y < rc.Height(); ++y)
                for (int x = 0; x < rc.Width(); ++x)
                    dc.SetPixel(x, y, RGB((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF));
        }
        return 0;
    }
    default:
        break;
    }
    return CWnd::WindowProc(msg, w, l);
}

::testing::AssertionResult XclipHolds(X11Peer* peer, const std::string& bytes, const std::string& selection) {
    const std::string in = TempPath("xclip-in-" + selection + ".txt");
    {
        std::ofstream out(in, std::ios::binary);
        out << bytes;
    }
    const unsigned long before = peer->ClipboardOwner();
    if (RunTool("xclip -i -selection " + selection + " " + in) != 0) return ::testing::AssertionFailure() << "xclip failed";
    // Only the clipboard selection waits for the new owner; other selections return once xclip
    // exits.
    if (selection != "clipboard") return ::testing::AssertionSuccess();
    // Polls up to 500 times 10 ms, 5 s in all, for an owner that is nonzero and differs from the
    // one before.
    for (int i = 0; i < 500 && (peer->ClipboardOwner() == before || !peer->ClipboardOwner()); ++i) usleep(10000);
    if (peer->ClipboardOwner() == before || !peer->ClipboardOwner())
        return ::testing::AssertionFailure() << "xclip never came to own the clipboard";
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------- message boxes

MessageBoxAnswerer::MessageBoxAnswerer() {
    SetMessageFilter([this](MSG* msg) {
        // Acts only inside a modal loop, and m_seen makes each top-level box count once, however
        // many messages it gets.
        if (ModalLoopDepth() == 0 || !msg->hwnd) return false;
        CWnd* top = CWnd::FromHandle(msg->hwnd)->GetTopLevelParent();
        if (!top || !m_seen.insert(top->GetSafeHwnd()).second) return false;
        std::string text;
        for (CWnd* ch = top->GetWindow(GW_CHILD); ch; ch = ch->GetWindow(GW_HWNDNEXT))
            if (ch->GetClassName() == CString(u"Static")) text += ToUtf8(ch->GetWindowText());
        texts.push_back(text);
        // The box is answered with OK; returning false still lets the message be dispatched.
        top->PostMessage(WM_COMMAND, IDOK, 0);
        return false;
    });
}

// Removes the filter so boxes after this answerer's lifetime are left alone.
MessageBoxAnswerer::~MessageBoxAnswerer() { SetMessageFilter(nullptr); }
