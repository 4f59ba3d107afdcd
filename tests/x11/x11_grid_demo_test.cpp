// grid-demo as a user meets it on a desktop: the pointer drags a column
// border and clicks a heading with xdotool, the keyboard edits cells in
// place, and the program's own report of its state shows what the grid
// made of it.
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/png.h"
#include "platform/gfx/surface.h"
#include "tests/x11/xvfb_session.h"

namespace {

// One report line of grid-demo: "what key=value key=value ... titles=a|b".
struct Report {
    std::string what;
    std::map<std::string, std::string> fields;
    std::vector<int> Numbers(const std::string& key, char separator = ',') const {
        std::vector<int> out;
        std::stringstream in(fields.at(key));
        std::string item;
        while (std::getline(in, item, separator)) out.push_back(std::stoi(item));
        return out;
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        std::stringstream in(fields.at("titles"));
        std::string item;
        while (std::getline(in, item, '|')) out.push_back(item);
        return out;
    }
};

Report ParseReport(const std::string& line) {
    Report r;
    const size_t titles = line.find(" titles=");
    const std::string head = line.substr(0, titles);
    std::stringstream in(head);
    in >> r.what;
    std::string field;
    while (in >> field) {
        const size_t eq = field.find('=');
        if (eq != std::string::npos) r.fields[field.substr(0, eq)] = field.substr(eq + 1);
    }
    if (titles != std::string::npos) r.fields["titles"] = line.substr(titles + 8);
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

class X11GridDemo : public X11Test {
protected:
    // Waits for the report line after `seen` lines; false on timeout.
    bool NextReport(size_t seen, Report* report) {
        std::vector<std::string> lines;
        const bool arrived = PumpUntil(
            [&] {
                lines = Lines(ReadFile(m_out));
                return lines.size() > seen;
            },
            10000);
        if (arrived) *report = ParseReport(lines[seen]);
        return arrived;
    }
    int Xdo(const std::string& args) { return RunTool("xdotool " + args); }

    std::string m_out = TempPath("grid-demo-report.txt");
};

TEST_F(X11GridDemo, ABorderDragResizesAndAHeadingClickSorts) {
    pid_t demo = SpawnTool(std::string("exec ") + VELMORA_GRID_DEMO_PROGRAM + " --rows 40 --list-mode --report > " +
                           m_out);
    const std::string ids = TempPath("grid-demo-id.txt");
    ASSERT_EQ(RunTool("timeout 20 xdotool search --sync --onlyvisible --name 'Grid demo' > " + ids), 0);
    const std::string xid = std::to_string(std::stoul(ReadFile(ids)));

    Report shown;
    ASSERT_TRUE(NextReport(0, &shown));
    ASSERT_EQ(shown.what, "shown");
    const std::vector<int> origin = shown.Numbers("origin");
    const std::vector<int> widths = shown.Numbers("widths");
    const int headingY = origin[1] + std::stoi(shown.fields["headingHeight"]) / 2;
    ASSERT_EQ(widths.size(), 8u);
    EXPECT_EQ(shown.Numbers("records"), (std::vector<int>{1, 2, 3, 4, 5}));

    // Drag the right border of "Title" 60 pixels right, in steps, as a hand does.
    const int border = origin[0] + widths[0] + widths[1] - 1;
    const std::string at = " --window " + xid + " ";
    ASSERT_EQ(Xdo("mousemove" + at + std::to_string(border) + " " + std::to_string(headingY)), 0);
    Settle(200);
    ASSERT_EQ(Xdo("mousedown 1"), 0);
    for (int dx = 20; dx <= 60; dx += 20) {
        Settle(50);
        ASSERT_EQ(Xdo("mousemove" + at + std::to_string(border + dx) + " " + std::to_string(headingY)), 0);
    }
    Settle(200);
    ASSERT_EQ(Xdo("mouseup 1"), 0);
    Report resized;
    ASSERT_TRUE(NextReport(1, &resized));
    const std::vector<int> after = resized.Numbers("widths");
    EXPECT_EQ(after[1], widths[1] + 59);   // from the column's left edge to the release point
    for (int c : {0, 2, 3}) EXPECT_EQ(after[c], widths[c]) << c;

    // A click on the "Title" heading sorts by title, a second reverses it.
    const int titleX = origin[0] + after[0] + after[1] / 2;
    ASSERT_EQ(Xdo("mousemove" + at + std::to_string(titleX) + " " + std::to_string(headingY)), 0);
    Settle(200);
    ASSERT_EQ(Xdo("click 1"), 0);
    Report sorted;
    ASSERT_TRUE(NextReport(2, &sorted));
    EXPECT_EQ(sorted.fields["sort"], "1,asc");
    std::vector<std::string> titles = sorted.Titles();
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    EXPECT_NE(sorted.Numbers("records"), shown.Numbers("records"));
    EXPECT_EQ(sorted.fields["headings"], shown.fields["headings"]);   // a click moves no column

    Settle(600);   // not a double click
    ASSERT_EQ(Xdo("click 1"), 0);
    Report reversed;
    ASSERT_TRUE(NextReport(3, &reversed));
    EXPECT_EQ(reversed.fields["sort"], "1,desc");
    titles = reversed.Titles();
    EXPECT_TRUE(std::is_sorted(titles.rbegin(), titles.rend()));

    // What the user sees now, for a look by eye.
    Surface screen;
    std::string error;
    ASSERT_TRUE(m_x11->CaptureScreen(&screen));
    EXPECT_TRUE(WritePng(screen, TempPath("grid-demo.png"), &error)) << error;

    m_peer->SendDeleteWindow(std::stoul(xid));
    int status = -1;
    ASSERT_TRUE(PumpUntilFinished(demo, 10000, &status));
    EXPECT_EQ(status, 0);
}

TEST_F(X11GridDemo, TypedTextIsStoredTabMovesOnAndEscapeCancels) {
    pid_t demo = SpawnTool(std::string("exec ") + VELMORA_GRID_DEMO_PROGRAM + " --rows 5 --report > " + m_out);
    const std::string ids = TempPath("grid-demo-id.txt");
    ASSERT_EQ(RunTool("timeout 20 xdotool search --sync --onlyvisible --name 'Grid demo' > " + ids), 0);
    const std::string xid = std::to_string(std::stoul(ReadFile(ids)));
    Report shown;
    ASSERT_TRUE(NextReport(0, &shown));
    const std::vector<std::string> before = shown.Titles();
    ASSERT_EQ(before.size(), 5u);

    // The focus cell is row 2's title: type over it and Tab on to its state,
    // where typing is cancelled; then up and left to row 1's title, also cancelled.
    ASSERT_EQ(Xdo("windowfocus --sync " + xid), 0);
    Settle(200);
    ASSERT_EQ(Xdo("type --delay 40 'Typed here'"), 0);
    ASSERT_EQ(Xdo("key Tab"), 0);
    ASSERT_EQ(Xdo("type --delay 40 xyz"), 0);
    ASSERT_EQ(Xdo("key Escape Up Left"), 0);
    ASSERT_EQ(Xdo("type --delay 40 gone"), 0);
    ASSERT_EQ(Xdo("key Escape"), 0);
    Settle(300);

    // A click on a record number asks for a report.
    const std::vector<int> origin = shown.Numbers("origin");
    const int x = origin[0] + shown.Numbers("widths")[0] / 2;
    const int y = origin[1] + std::stoi(shown.fields["headingHeight"]) + 60;
    ASSERT_EQ(Xdo("mousemove --window " + xid + " " + std::to_string(x) + " " + std::to_string(y) + " click 1"), 0);
    Report after;
    ASSERT_TRUE(NextReport(1, &after));
    std::vector<std::string> expected = before;
    expected[1] = "Typed here";
    EXPECT_EQ(after.Titles(), expected);

    m_peer->SendDeleteWindow(std::stoul(xid));
    int status = -1;
    ASSERT_TRUE(PumpUntilFinished(demo, 10000, &status));
    EXPECT_EQ(status, 0);
}

}  // namespace
