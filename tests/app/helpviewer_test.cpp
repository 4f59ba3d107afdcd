// Help: the viewer chosen, the topic asked for, and one message when the
// file or every viewer is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/helpviewer.h"
#include "platform/base/fileio.h"
#include "platform/win/headless_screen.h"
#include "platform/win/wnd.h"

namespace {

// Stands in for the path search and the process start. The finder reports a program as
// /usr/bin/<name> only when it is listed in installed; the starter records each argument vector
// and answers startWorks.
struct Fake {
    std::vector<std::string> installed;
    std::vector<std::vector<std::string>> started;
    bool startWorks = true;

    void Wire(HelpViewer& v) {
        v.SetFinder([this](const std::string& p) {
            for (const std::string& i : installed)
                if (i == p) return "/usr/bin/" + p;
            return std::string();
        });
        v.SetStarter([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return startWorks;
        });
    }
};

class Help : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own directory named by the process id, holding a small help file that
        // the tests open.
        dir = std::filesystem::temp_directory_path() / ("help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "Norvello.chm").string();
        ASSERT_TRUE(fileio::WriteFileAtomic(file, "ITSF").ok());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(Help, ChoosesTheViewerAndTheTopic) {
    struct Case {
        std::vector<std::string> installed;
        HelpViewer::Outcome outcome;
        std::vector<std::string> argv;
    };
    // xchm is preferred and gets "-c" and the topic number before the file; with only xdg-open the
    // file is its sole argument. With neither, nothing starts and the reason names the missing
    // viewer.
    const Case cases[] = {
        {{"xchm", "xdg-open"}, HelpViewer::Outcome::Opened, {"/usr/bin/xchm", "-c", "1003", ""}},
        {{"xdg-open"}, HelpViewer::Outcome::Opened, {"/usr/bin/xdg-open", ""}},
        {{}, HelpViewer::Outcome::NoViewer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.installed.size());
        Fake fake;
        fake.installed = c.installed;
        HelpViewer v;
        fake.Wire(v);
        std::string why;
        EXPECT_EQ(v.Launch(FromUtf8(file), 1003, &why), c.outcome);
        if (c.argv.empty()) {
            EXPECT_TRUE(fake.started.empty());
            EXPECT_NE(why.find("No help viewer"), std::string::npos) << why;
        } else {
            ASSERT_EQ(fake.started.size(), 1u);
            std::vector<std::string> want = c.argv;
            // The empty last entry of each expected vector is replaced by the fixture's help file
            // path.
            want.back() = file;
            EXPECT_EQ(fake.started[0], want);
        }
    }
}

TEST_F(Help, AMissingFileIsToldInOneMessageBoxAndNothingStarts) {
    HeadlessScreen screen;
    Fake fake;
    fake.installed = {"xchm"};
    HelpViewer v;
    fake.Wire(v);
    int boxes = 0;
    CString text;
    // Every box that opens is counted and answered.
    std::function<void()> answer = [&] {
        if (CWnd* box = CWnd::GetActiveWindow()) {
            ++boxes;
            for (CWnd* ch = box->GetWindow(GW_CHILD); ch; ch = ch->GetWindow(GW_HWNDNEXT))
                if (ch->GetClassName() == CString(u"Static")) text += ch->GetWindowText();
            screen.Key(VK_RETURN);
        }
    };
    screen.Step(answer);
    const std::string missing = (dir / "none.chm").string();
    // A missing file gives exactly one box whose text contains the full path, and no viewer is
    // started.
    EXPECT_EQ(v.Open(nullptr, FromUtf8(missing), 1003), HelpViewer::Outcome::MissingFile);
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(ToUtf8(text).find(missing), std::string::npos) << ToUtf8(text);
    EXPECT_TRUE(fake.started.empty());

    // The file now exists but the start fails, which gives NotStarted and one more box.
    fake.startWorks = false;
    screen.Step(answer);
    EXPECT_EQ(v.Open(nullptr, FromUtf8(file), 1003), HelpViewer::Outcome::NotStarted);
    EXPECT_EQ(boxes, 2);
}

TEST(HelpPath, FindsAProgramOnThePathOnly) {
    // Depends on sh being on the PATH of the machine running the tests.
    EXPECT_FALSE(FindInPath("sh").empty());
    EXPECT_TRUE(FindInPath("no-such-program-velmora").empty());
}

}  // namespace

namespace {

// Reads what the viewer stand-in wrote: its arguments, one per line.
std::string WaitForFile(const std::filesystem::path& p) {
    // Polls up to 500 times at 10 ms, about 5 seconds, for the file to appear, then waits 50 ms
    // more before reading it.
    for (int i = 0; i < 500 && !std::filesystem::exists(p); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(p);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

// The viewer is started without a shell: a path full of a shell's special
// characters reaches it as one argument, and nothing in it runs.
TEST_F(Help, AHostilePathReachesTheViewerAsOneArgument) {
    // The directory name holds spaces, both quote kinds, a semicolon, command substitutions and a
    // dash-led part; a shell reading it would run the touch commands.
    const std::filesystem::path odd = dir / "a b 'q\" ;$(touch x)`touch y` -z";
    std::filesystem::create_directories(odd);
    const std::filesystem::path args = dir / "args.txt";
    const std::filesystem::path viewer = dir / "xchm";
    {
        std::ofstream script(viewer);
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << args.string() << ".part'\n"
               << "mv '" << args.string() << ".part' '" << args.string() << "'\n";
    }
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    struct Case {
        std::string given;   // as the program holds it
        std::string passed;  // as the viewer must receive it
    };
    const std::string absolute = (odd / "-Norvello.chm").string();
    // A relative name starting with '-' must reach the viewer as "./-Norvello.chm" so that it is
    // not read as an option.
    const Case cases[] = {{absolute, absolute}, {"-Norvello.chm", "./-Norvello.chm"}};
    const std::filesystem::path before = std::filesystem::current_path();
    // With the odd directory as working directory, the relative case names the same file, and a
    // stray touch would create x or y there.
    std::filesystem::current_path(odd);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ASSERT_TRUE(fileio::WriteFileAtomic(absolute, "ITSF").ok());
        std::filesystem::remove(args);
        HelpViewer v;
        v.SetFinder([&](const std::string& p) { return p == "xchm" ? viewer.string() : std::string(); });
        std::string why;
        EXPECT_EQ(v.Launch(FromUtf8(c.given), 1003, &why), HelpViewer::Outcome::Opened) << why;
        EXPECT_EQ(WaitForFile(args), "-c\n1003\n" + c.passed + "\n");
    }
    std::filesystem::current_path(before);
    // None of the embedded commands ran in any directory where they could have written.
    EXPECT_FALSE(std::filesystem::exists(odd / "x"));
    EXPECT_FALSE(std::filesystem::exists(odd / "y"));
    EXPECT_FALSE(std::filesystem::exists(dir / "x"));
    EXPECT_FALSE(std::filesystem::exists(before / "x"));
}
