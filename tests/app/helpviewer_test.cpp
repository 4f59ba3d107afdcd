// Help: the viewer chosen, the topic asked for, and one message when the
// file or every viewer is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/helpviewer.h"
#include "platform/base/fileio.h"
#include "platform/win/headless_screen.h"
#include "platform/win/wnd.h"

namespace {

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
    EXPECT_EQ(v.Open(nullptr, FromUtf8(missing), 1003), HelpViewer::Outcome::MissingFile);
    EXPECT_EQ(boxes, 1);
    EXPECT_NE(ToUtf8(text).find(missing), std::string::npos) << ToUtf8(text);
    EXPECT_TRUE(fake.started.empty());

    fake.startWorks = false;
    screen.Step(answer);
    EXPECT_EQ(v.Open(nullptr, FromUtf8(file), 1003), HelpViewer::Outcome::NotStarted);
    EXPECT_EQ(boxes, 2);
}

TEST(HelpPath, FindsAProgramOnThePathOnly) {
    EXPECT_FALSE(FindInPath("sh").empty());
    EXPECT_TRUE(FindInPath("no-such-program-velmora").empty());
}

}  // namespace
