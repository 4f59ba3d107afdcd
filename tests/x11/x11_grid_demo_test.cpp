// grid-demo as a user meets it on a desktop: the pointer drags a column
// border and clicks a heading with xdotool, the keyboard edits cells in
// place, and the program's own report of its state shows what the grid
// made of it.
#include <algorithm>
#include <csignal>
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
    bool NextReport(size_t seen, Report* report) { return NextReport(m_out, seen, report); }
    bool NextReport(const std::string& out, size_t seen, Report* report) {
        std::vector<std::string> lines;
        const bool arrived = PumpUntil(
            [&] {
                lines = Lines(ReadFile(out));
                return lines.size() > seen;
            },
            10000);
        if (arrived) *report = ParseReport(lines[seen]);
        return arrived;
    }
    // Clicks at a screen point and returns the report that click makes.
    bool ReportAfterClick(const std::string& out, CPoint at, Report* report) {
        const size_t seen = Lines(ReadFile(out)).size();
        if (Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) + " click 1") != 0) return false;
        return NextReport(out, seen, report);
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

// Where a cell of a grid-demo window at `window` lies on the screen, from its report.
CPoint CellOnScreen(const Report& shown, CPoint window, int row, int column) {
    const std::vector<int> origin = shown.Numbers("origin");
    const std::vector<int> widths = shown.Numbers("widths");
    const int rowHeight = std::stoi(shown.fields.at("rowHeight"));
    int x = window.x + origin[0] + widths[size_t(column)] / 2;
    for (int c = 0; c < column; ++c) x += widths[size_t(c)];
    const int y = window.y + origin[1] + std::stoi(shown.fields.at("headingHeight")) + (row - 1) * rowHeight +
                  rowHeight / 2;
    return CPoint(x, y);
}

std::string XY(CPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

TEST_F(X11GridDemo, CellsDraggedFromOneGridDemoToAnotherMoveThere) {
    // Two programs, the second partly over the first.
    const CPoint atA(0, 0), atB(380, 430);
    const std::string outB = TempPath("grid-demo-report-b.txt");
    pid_t demoA = SpawnTool(std::string("exec ") + VELMORA_GRID_DEMO_PROGRAM + " --rows 12 --drag-drop --report --at 0,0 > " +
                            m_out);
    Report shownA;
    ASSERT_TRUE(NextReport(0, &shownA));
    pid_t demoB = SpawnTool(std::string("exec ") + VELMORA_GRID_DEMO_PROGRAM +
                            " --rows 12 --drag-drop --report --at 380,430 > " + outB);
    Report shownB;
    ASSERT_TRUE(NextReport(outB, 0, &shownB));
    Settle(300);
    const std::vector<std::string> titles = shownA.Titles();
    ASSERT_GE(titles.size(), 2u);

    // Select the titles of A's first two rows, press on them again and
    // carry them onto B's third row, in steps, as a hand does.
    const CPoint from1 = CellOnScreen(shownA, atA, 1, 1), from2 = CellOnScreen(shownA, atA, 2, 1);
    const CPoint onto = CellOnScreen(shownB, atB, 3, 1);
    ASSERT_EQ(Xdo("mousemove " + XY(from1) + " mousedown 1 mousemove " + XY(from2) + " mouseup 1"), 0);
    Settle(700);   // not a double click
    ASSERT_EQ(Xdo("mousemove " + XY(from1) + " mousedown 1 sleep 0.2 mousemove " + XY(from2) + " sleep 0.2 mousemove " +
                  XY(CPoint((from2.x + onto.x) / 2, (from2.y + onto.y) / 2)) + " sleep 0.2 mousemove " + XY(onto) +
                  " sleep 0.3 mouseup 1"),
              0);
    Settle(1000);

    // Each program's own report after a click elsewhere in it.
    Report afterB, afterA;
    ASSERT_TRUE(ReportAfterClick(outB, CellOnScreen(shownB, atB, 5, 2), &afterB));
    const std::vector<std::string> titlesB = afterB.Titles();
    ASSERT_GE(titlesB.size(), 4u);
    EXPECT_EQ(titlesB[2], titles[0]);
    EXPECT_EQ(titlesB[3], titles[1]);
    EXPECT_EQ(titlesB[0], shownB.Titles()[0]) << "nothing else changed";
    ASSERT_TRUE(ReportAfterClick(m_out, CellOnScreen(shownA, atA, 5, 2), &afterA));
    EXPECT_EQ(afterA.Titles()[0], "") << "a move clears the source";
    EXPECT_EQ(afterA.Titles()[1], "");
    EXPECT_EQ(afterA.Titles()[2], titles[2]);

    // What the user sees now, for a look by eye.
    Surface screen;
    std::string error;
    ASSERT_TRUE(m_x11->CaptureScreen(&screen));
    EXPECT_TRUE(WritePng(screen, TempPath("grid-demo-drag.png"), &error)) << error;

    for (pid_t demo : {demoA, demoB}) kill(demo, SIGTERM);
    for (pid_t demo : {demoA, demoB}) PumpUntilFinished(demo, 10000);
}

}  // namespace
