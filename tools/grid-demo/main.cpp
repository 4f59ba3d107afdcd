// grid-demo: a window holding a grid of N workload records under one fixed
// heading row, eight columns as the diary shows them. In a real window the
// mouse selects, resizes rows and columns by their borders, moves columns
// by their headings, sorts and scrolls; the keys move the focus cell (Shift
// extends the selection, Ctrl+A selects all, Delete empties an editable
// cell), typing, Enter or a click on the focus cell edits it in place (Tab
// and the arrows move on, Esc cancels), and resting the pointer on a
// cut-off text shows its title tip.
//
//   grid-demo [--rows N] [--list-mode [--edit]] [--drag-drop] [--report] [--at X,Y] [--screenshot FILE.png]
//             [--print FILE.pdf [--paper A4|Letter]]
//
// --list-mode  behaves as the diary's grid: whole rows are selected, a
//              heading click sorts around the empty entry row, nothing is
//              edited, and a double click reports the row (see --report)
// --edit       with --list-mode: editing on, so text typed into column 0
//              of the entry row is stored in capitals, the row shows
//              "WAIT..." and a new entry row follows; an emptied row goes
//              (without --list-mode cells are always editable)
// --drag-drop  selected cells can be dragged (Ctrl copies) and text dropped
//              on editable cells
// --report     prints the grid's state on stdout once it is shown and after
//              every click, for scripts driving the window
// --at         places the window's top-left corner on the screen (40,40
//              unless given), so two copies can stand side by side
// --screenshot shows the grid on the virtual screen and writes it as a PNG
// --print      shows the grid on the virtual screen and prints it, every
//              row, as one PDF file (A4 unless --paper Letter)
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/grid/grid_rows.h"
#include "diary/diarygrid.h"
#include "grid/grid_print.h"
#include "platform/backend/backend_choice.h"
#include "platform/win/headless_screen.h"
#include "platform/win/user.h"

namespace {

constexpr int kGridWidth = 918, kGridHeight = 600;
constexpr UINT kGridId = 200;

struct Options {
    int rows = 30;
    bool listMode = false;
    bool edit = false;
    bool dragDrop = false;
    bool report = false;
    std::string shot;
    std::string print;
    PaperSize paper = PaperSize::A4;
    CPoint at{40, 40};
};

// The top-level window: holds the grid, keeps it filling the client area,
// and reports what the grid tells it.
class DemoWnd : public CWnd, public IGridOwnerDiary {
public:
    // The diary's grid in list mode, where a commit fills the entry row;
    // otherwise the plain grid, which stores what is typed as it stands.
    explicit DemoWnd(const Options& options)
        : m_options(options),
          m_grid(options.listMode ? std::unique_ptr<CGridCtrl>(new CDiaryGrid()) : std::make_unique<CGridCtrl>()) {}

    BOOL Create(CPoint at) {
        const CRect rect(at.x, at.y, at.x + kGridWidth, at.y + kGridHeight);
        if (!CreateEx(0, nullptr, u"Grid demo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect, nullptr, 0)) return FALSE;
        // The frame around the client area: grow the window so the grid gets its full size.
        CRect client;
        GetClientRect(&client);
        SetWindowPos(nullptr, 0, 0, 2 * kGridWidth - client.Width(), 2 * kGridHeight - client.Height(),
                     SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(&client);
        if (!m_grid->Create(client, this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
        Fill();
        return TRUE;
    }

    CGridCtrl& Grid() { return *m_grid; }

    LRESULT WindowProc(UINT msg, WPARAM w, LPARAM l) override {
        switch (msg) {
        case WM_SIZE:
            if (m_grid->GetSafeHwnd()) m_grid->MoveWindow(CRect(0, 0, LOWORD(l), HIWORD(l)));
            return 0;
        case WM_COMMAND:
            if (LOWORD(w) == kGridId) Report("release");
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
        default:
            break;
        }
        return CWnd::WindowProc(msg, w, l);
    }

    void OnModify() override {
        if (m_options.report) std::printf("modify row=%d\n", m_grid->mouse.lastClickedCell.row);
        std::fflush(stdout);
    }

    // One line of state: the grid's place in the window, the heading and
    // first row's heights, the column widths,
    // the headings in order, the first data rows' numbers, the sort, and the
// first data rows' titles.
    void Report(const char* what) {
        if (!m_options.report) return;
        CRect window, grid;
        GetWindowRect(&window);
        m_grid->GetWindowRect(&grid);
        std::string line = std::string(what) + " origin=" + std::to_string(grid.left - window.left) + "," +
                           std::to_string(grid.top - window.top) + " headingHeight=" +
                           std::to_string(m_grid->FixedRowsHeight()) + " rowHeight=" +
                           std::to_string(m_grid->GetRowCount() > 1 ? m_grid->RowPixels(1) : 0) + " widths=";
        for (int c = 0; c < m_grid->GetColumnCount(); ++c)
            line += (c ? "," : "") + std::to_string(m_grid->ColumnPixels(c));
        line += " headings=";
        for (int c = 0; c < m_grid->GetColumnCount(); ++c) line += (c ? "|" : "") + ToUtf8(m_grid->GetCellText(0, c));
        line += " records=";
        for (int r = 1; r < std::min(m_grid->GetRowCount(), 6); ++r)
            line += (r > 1 ? "," : "") + ToUtf8(m_grid->GetCellText(r, 0));
        line += " sort=" + std::to_string(m_grid->sorting.sortColumn) + (m_grid->sorting.sortAscending ? ",asc" : ",desc");
        line += " titles=";   // last: titles hold spaces
        for (int r = 1; r < std::min(m_grid->GetRowCount(), 6); ++r)
            line += (r > 1 ? "|" : "") + ToUtf8(m_grid->GetCellText(r, 1));
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }

private:
    void Fill() {
        gridfill::Fill(*m_grid, gridfill::WorkloadRows(size_t(m_options.rows)));
        for (int c = 0; c < gridfill::kColumns; ++c) m_grid->SetCellFormat(0, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        m_grid->dragDropEnabled = m_options.dragDrop ? TRUE : FALSE;
        if (m_options.listMode) {
            // As the diary sets its grid up: the empty entry row last.
            m_grid->listMode = TRUE;
            m_grid->editingEnabled = m_options.edit ? TRUE : FALSE;
            m_grid->SetRows(m_grid->GetRowCount() + 1);
            if (m_grid->GetRowCount() > 2) static_cast<CDiaryGrid&>(*m_grid).FormatEntryRow();
            m_grid->mouse.ownerDiary = this;
            m_grid->mouse.notifyDiaryOnDoubleClick = 1;
        }
        m_grid->FitAllColumns();
        m_grid->FitAllRows();
        m_grid->UpdateScrollBars();
    }

    Options m_options;
    std::unique_ptr<CGridCtrl> m_grid;
};

int Usage() {
    std::fprintf(stderr, "usage: grid-demo [--rows N] [--list-mode [--edit]] [--drag-drop] [--report] [--at X,Y]\n"
                         "                 [--screenshot FILE.png]\n"
                         "                 [--print FILE.pdf [--paper A4|Letter]]\n");
    return 2;
}

// Shows the window and either writes it as a PNG or runs until it closes.
int ShowDemo(const Options& options, CPoint at, HeadlessScreen* screen) {
    DemoWnd wnd(options);
    if (!wnd.Create(at)) {
        std::fprintf(stderr, "grid-demo: the window could not be made\n");
        return 1;
    }
    if (options.rows > 1) wnd.Grid().ChangeFocusCell(2, 1);
    wnd.ShowWindow(SW_SHOW);
    wnd.UpdateWindow();
    // The keys go to the grid from the start, and title tips need the focus.
    wnd.Grid().SetFocus();
    RunUntilIdle();
    wnd.Report("shown");
    if (screen && !options.print.empty()) {
        std::string error;
        if (!PrintGridToPdf(wnd.Grid(), options.print, options.paper, &error)) {
            std::fprintf(stderr, "grid-demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", options.print.c_str());
        return 0;
    }
    if (screen) {
        std::string error;
        if (!screen->Screenshot(options.shot, &error)) {
            std::fprintf(stderr, "grid-demo: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", options.shot.c_str());
        return 0;
    }
    MSG m;
    int r;
    while ((r = GetMessage(&m)) > 0) {
        // The title tip hands presses and keys on in pre-translation.
        if (WalkPreTranslateTree(&m)) continue;
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return r == 0 ? int(m.wParam) : 1;
}

int Run(const Options& options) {
    if (!options.shot.empty() || !options.print.empty()) {
        // The virtual screen holds just the window.
        HeadlessScreen screen(CSize(kGridWidth + 8, kGridHeight + 26));
        return ShowDemo(options, CPoint(0, 0), &screen);
    }
    BackendChoice choice = ChooseBackend(false);
    if (choice.headless) {
        std::fprintf(stderr, "grid-demo: %s; use grid-demo --screenshot FILE.png\n", choice.note.c_str());
        return 2;
    }
    if (!InitWindowSystem(choice.backend.get())) {
        std::fprintf(stderr, "grid-demo: the window system did not start\n");
        return 1;
    }
    const int code = ShowDemo(options, options.at, nullptr);
    ShutdownWindowSystem();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--rows" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0 || n > 10000000) {
                std::fprintf(stderr, "grid-demo: --rows needs a number from 0 to 10000000\n");
                return 2;
            }
            options.rows = int(n);
        } else if (a == "--list-mode") {
            options.listMode = true;
        } else if (a == "--edit") {
            options.edit = true;
        } else if (a == "--drag-drop") {
            options.dragDrop = true;
        } else if (a == "--report") {
            options.report = true;
        } else if (a == "--at" && i + 1 < argc) {
            int x = 0, y = 0;
            char rest = 0;
            if (std::sscanf(argv[++i], "%d,%d%c", &x, &y, &rest) != 2) return Usage();
            options.at = CPoint(x, y);
        } else if (a == "--screenshot" && i + 1 < argc) {
            options.shot = argv[++i];
        } else if (a == "--print" && i + 1 < argc) {
            options.print = argv[++i];
        } else if (a == "--paper" && i + 1 < argc) {
            const std::string paper = argv[++i];
            if (paper != "A4" && paper != "Letter") return Usage();
            options.paper = paper == "A4" ? PaperSize::A4 : PaperSize::Letter;
        } else {
            return Usage();
        }
    }
    return Run(options);
}
