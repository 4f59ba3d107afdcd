/*
 * Gives each test its own data directory, runs the diary application in the test process with
 * --data-dir pointing there, and provides helpers that find the main window, its grid and dialog
 * controls and turn them into screen clicks or pixel reads. SetUp fills m_dir, which RunProgram,
 * Path and the file helpers all build on, so it runs first. Diary and Grid throw when the main
 * window is not up, so they belong inside steps queued with Then. TearDown removes the directory
 * only when the test passed.
 */
#include "tests/e2e/e2e_fixture.h"

#include <unistd.h>

#include <filesystem>

#include "app/diaryapp.h"
#include "diary/diaryfile.h"
#include "resources/resources.h"

void DiaryE2E::SetUp() {
    const char* out = std::getenv("VELMORA_TEST_OUTPUT");
    const std::filesystem::path base = out ? out : std::filesystem::temp_directory_path().string();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The name joins the test's name and the process id, so concurrent runs get separate
    // directories. The base is the system temp directory when VELMORA_TEST_OUTPUT is unset.
    const std::filesystem::path dir =
        base / ("e2e-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    // Removing first means a directory left over from a failed run cannot leak old files into this
    // one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The trailing slash lets Path append a file name directly.
    m_dir = dir.string() + "/";
    RegisterProgramResources();
}

void DiaryE2E::TearDown() {
    if (!HasFailure()) std::filesystem::remove_all(m_dir);
}

int DiaryE2E::RunProgram(std::vector<std::string> extraArgs) {
    // argv points into args, which lives until Run returns, so every pointer stays valid for the
    // whole run.
    std::vector<std::string> args = {"diary", "--data-dir", m_dir};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    CDiaryApp app;
    return app.Run(int(argv.size()), argv.data());
}

CWorkDiary& DiaryE2E::Diary() {
    // Throwing here fails the current step instead of dereferencing a null window.
    auto* diary = dynamic_cast<CWorkDiary*>(AfxGetApp()->m_pMainWnd);
    if (!diary) throw std::runtime_error("the diary window is not running");
    return *diary;
}

CDiaryGrid& DiaryE2E::Grid() {
    CDiaryGrid* grid = Diary().Grid();
    if (!grid) throw std::runtime_error("the diary window has no grid");
    return *grid;
}

CWnd* DiaryE2E::Active() { return CWnd::GetActiveWindow(); }

void DiaryE2E::ClickControl(CWnd* dialog, int id) {
    // A null dialog is reported as a missing control rather than crashing the step.
    CWnd* control = dialog ? dialog->GetDlgItem(id) : nullptr;
    if (!control) {
        ADD_FAILURE() << "no control " << id;
        return;
    }
    CRect rc;
    control->GetWindowRect(&rc);
    screen.Click(rc.CenterPoint().x, rc.CenterPoint().y);
}

namespace {
CPoint CellCentre(CGridCtrl& grid, int row, int column) {
    CRect rc;
    // A missing cell is recorded as a failure, and the click still goes ahead.
    if (!grid.CellBounds(row, column, &rc)) ADD_FAILURE() << "no cell " << row << ", " << column;
    CPoint p = rc.CenterPoint();
    grid.ClientToScreen(&p);
    return p;
}
}  // namespace

void DiaryE2E::ClickCell(int row, int column) {
    const CPoint p = CellCentre(Grid(), row, column);
    screen.Click(p.x, p.y);
}

void DiaryE2E::DoubleClickCell(int row, int column) {
    const CPoint p = CellCentre(Grid(), row, column);
    screen.Click(p.x, p.y);
    screen.Click(p.x, p.y);
}

std::vector<std::u16string> DiaryE2E::ColumnTexts(int column) {
    std::vector<std::u16string> texts;
    CGridCtrl& g = Grid();
    // Row 0 is the heading and the last row is empty. With three records there are five rows, so
    // rows 1 to 3 are read.
    for (int r = 1; r < g.GetRowCount() - 1; ++r) texts.push_back(g.GetCellText(r, column));
    return texts;
}

CString DiaryE2E::BoxText(CWnd* box) {
    CString text;
    for (CWnd* ch = box->GetWindow(GW_CHILD); ch; ch = ch->GetWindow(GW_HWNDNEXT))
        if (ch->GetClassName() == CString(u"Static")) text += ch->GetWindowText();
    return text;
}

COLORREF DiaryE2E::CellPixel(int row, int column) {
    CGridCtrl& g = Grid();
    CRect rc;
    g.CellBounds(row, column, &rc);
    // Two pixels in from the left edge, at mid-height, so the sample shows the cell's background.
    CPoint p(rc.left + 2, rc.top + rc.Height() / 2);
    g.ClientToScreen(&p);
    return screen.Pixel(p.x, p.y);
}

bool DiaryE2E::Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

void DiaryE2E::WriteRecords(const CDiaryRecordList& records) {
    diarytest::WriteAll(Path("Diary.tmp"), diarytest::Encoded(records));
}
