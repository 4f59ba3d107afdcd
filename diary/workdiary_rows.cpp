// Filling and colouring the grid: one row per record, the empty last row kept
// white, every row in the colour of its record's state.
#include <algorithm>

#include "diary/celltime.h"
#include "diary/colourfile.h"
#include "diary/workdiary.h"
#include "skin/contrast_color.h"

namespace {


// A cell's text as a decimal number, as "%d" reads it: leading blanks, an
// optional sign, digits up to the first other character; 0 when there are none.
long long ReadDecimal(const CString& text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > (1LL << 40)) break;   // far past any record number
    }
    return negative ? -value : value;
}

// A record's texts lie apart from the record, each a trip to memory at
// diary scale; a pass that copies them asks for them a few records ahead.
void PrefetchRecordTexts(const CDiaryRecordDlg& r) {
    for (const CString* s : {&r.m_strTitle, &r.m_strState, &r.m_strContent, &r.m_strRemark, &r.m_strWeather})
        __builtin_prefetch(s->data());
}

constexpr int kRecordsAhead = 4;
constexpr size_t kStatesAhead = 8;

}  // namespace

int CWorkDiary::FindColumn(const CString& name) {
    if (!m_pGrid) return -1;
    for (int c = 0; c < m_pGrid->GetColumnCount(); ++c)
        if (m_pGrid->GetCellText(0, c) == name) return c;
    return -1;
}

int CWorkDiary::RecordNumberOfRow(int row, int column) {
    const long long n = ReadDecimal(m_pGrid->GetCellText(row, column));
    return n >= 1 && n <= static_cast<long long>(m_records.size()) ? int(n) : 0;
}

std::vector<int> CWorkDiary::ColumnRoles() {
    std::vector<int> roles(size_t(m_pGrid ? m_pGrid->GetColumnCount() : 0), -1);
    for (int c = 0; c < int(roles.size()); ++c) {
        const CString header = m_pGrid->GetCellText(0, c);
        for (int n = 0; n < int(m_columnNames.size()) && roles[c] < 0; ++n)
            if (header == m_columnNames[n]) roles[c] = n;
    }
    return roles;
}

void CWorkDiary::AddRecordRow(int i) {
    if (m_pGrid) AddRecordRow(i, ColumnRoles());
}

// The headers do not change while rows are added, so a pass over all records
// reads them once.
void CWorkDiary::AddRecordRow(int i, const std::vector<int>& roles) {
    if (!m_pGrid || i < 0 || i >= int(m_records.size())) return;
    m_pGrid->AddRow(CString(), -1);
    const int r = m_pGrid->GetRowCount() - 2;
    if (r < 1) return;
    const CDiaryRecordDlg& rec = m_records[size_t(i)];
    for (int c = 0; c < int(roles.size()); ++c) {
        switch (roles[c]) {
        case 0: m_pGrid->SetCellText(r, c, ToU16(i + 1)); break;
        case 1: m_pGrid->SetCellText(r, c, rec.m_strTitle); break;
        case 2: m_pGrid->SetCellText(r, c, rec.m_strState); break;
        case 3: m_pGrid->SetCellText(r, c, FormatCellTime(rec.m_timeStart)); break;
        case 4: m_pGrid->SetCellText(r, c, FormatCellTime(rec.m_timeExpire)); break;
        case 5: m_pGrid->SetCellText(r, c, rec.m_strContent); break;
        case 6: m_pGrid->SetCellText(r, c, rec.m_strRemark); break;
        case 7: m_pGrid->SetCellText(r, c, rec.m_strWeather); break;
        default: break;   // any other header: the cell keeps its text
        }
    }
}

void CWorkDiary::RemoveRecordRows() {
    for (int n = m_pGrid->GetRowCount() - 2; n > 0; --n) m_pGrid->RemoveRow(1);
}

// The grid's scroll bars and repaints wait while the rows are replaced: the
// colouring pass that always follows sets the bars and repaints the whole
// grid once, and nothing is shown in between.
class RedrawPause {
public:
    explicit RedrawPause(CGridCtrl& grid) : m_grid(grid), m_was(grid.redrawEnabled) { grid.redrawEnabled = FALSE; }
    ~RedrawPause() { m_grid.redrawEnabled = m_was; }

private:
    CGridCtrl& m_grid;
    BOOL m_was;
};

template <class Order, class Take>
void CWorkDiary::RefillRows(Order order, Take take) {
    RedrawPause pause(*m_pGrid);
    RemoveRecordRows();
    const std::vector<int> roles = ColumnRoles();
    const int n = int(m_records.size());
    for (int k = 0; k < n; ++k) {
        if (k + kRecordsAhead < n) PrefetchRecordTexts(m_records[size_t(order(k + kRecordsAhead, n))]);
        const int i = order(k, n);
        if (take(m_records[size_t(i)])) AddRecordRow(i, roles);
    }
}

namespace {
int NewestFirst(int k, int n) { return n - 1 - k; }
int OldestFirst(int k, int) { return k; }
bool Every(const CDiaryRecordDlg&) { return true; }
}  // namespace

// The file is written on a second thread while the rows are refilled and
// coloured here: the save only reads the list, which nothing changes
// meanwhile, and at diary scale its encoding and disk flush take as long as
// the grid's work. It returns once both are done, the file on disk.
void CWorkDiary::RebuildRows() {
    if (!m_pGrid) return;
    m_store.SaveDiaryWhile(m_records, [this] {
        RefillRows(NewestFirst, Every);
        ColourRows();
    });
}

void CWorkDiary::ShowAllRows() {
    if (!m_pGrid) return;
    RefillRows(OldestFirst, Every);
    ColourRows();
}

void CWorkDiary::ShowMatchingRows() {
    if (!m_pGrid) return;
    RefillRows(OldestFirst, [this](const CDiaryRecordDlg& r) { return m_filter.Matches(r); });
    ColourRows();
}

int CWorkDiary::StateIndexOf(const CString& state) {
    // Nearly every state is written exactly as named; no two names are equal
    // without regard to case, so an exact match is the match the folded
    // comparison would find first.
    for (int s = 0; s < kStateCount; ++s)
        if (state == kStateNames[s]) return s;
    for (int s = 0; s < kStateCount; ++s)
        if (CompareNoCase(state, kStateNames[s]) == 0) return s;
    return -1;
}

void CWorkDiary::ColourRows() {
    if (!m_pGrid) return;
    CDiaryGrid& g = *m_pGrid;
    int k = FindColumn(m_columnNames.empty() ? CString(u"Record No.") : m_columnNames[0]);
    if (k < 0) k = 0;
    const int rows = g.GetRowCount(), columns = g.GetColumnCount();
    // Each record's state looked up once, in list order (the rows may run in
    // any order, and the records lie far apart in memory). A state that names
    // none of the four (only a file written elsewhere holds one) is painted
    // as the empty row is: white, black text.
    COLORREF colours[kStateCount + 1];
    for (int s = 0; s < kStateCount; ++s) colours[s] = GetStateColour(s);
    colours[kStateCount] = RGB(255, 255, 255);
    std::vector<unsigned char> stateOf(m_records.size());
    for (size_t i = 0; i < m_records.size(); ++i) {
        // Each state's characters lie apart from its record: asked for a few
        // records ahead, their fetches overlap instead of following each other.
        if (i + kStatesAhead < m_records.size()) __builtin_prefetch(m_records[i + kStatesAhead].m_strState.data());
        const int s = StateIndexOf(m_records[i].m_strState);
        stateOf[i] = static_cast<unsigned char>(s < 0 ? kStateCount : s);
    }
    // Colouring and fitting share one pass along the rows: at diary scale the
    // cells lie far beyond the processor's caches, and a row coloured is
    // measured while its cells are still at hand. A cell's size does not
    // depend on its colours or alignment, so this fits as a pass of its own would.
    RowFitter fit(g);
    for (int r = 0; r < rows; ++r) {
        g.PrefetchRowsAhead(r, 2, true);
        if (r == rows - 1) {
            for (int c = 0; c < columns; ++c) g.SetCellBackColor(r, c, RGB(255, 255, 255));
        } else if (const int n = r >= 1 ? RecordNumberOfRow(r, k) : 0; n != 0) {
            const COLORREF back = colours[stateOf[size_t(n - 1)]];
            const COLORREF text = ContrastColor(back);
            for (int c = 0; c < columns; ++c) {
                g.SetCellFormat(r, c, DT_CENTER);
                g.SetCellBackColor(r, c, back);
                g.SetCellTextColor(r, c, text);
            }
        }
        fit.Row(r);
    }
    fit.Finish();
    if (g.GetSafeHwnd()) g.Invalidate(TRUE);
}

// Every row and column fitted to its cells, then clamped to 16 and 230 pixels:
// what FitAllRows, FitAllColumns and the clamping leave, without measuring
// what the clamp makes irrelevant: a cell is measured only while its row is
// below 16 pixels or its column below 230. At diary scale that leaves the
// short columns, measured in full, and the long ones until they reach 230.
// Each measurement serves the row and the column alike.
CWorkDiary::RowFitter::RowFitter(CDiaryGrid& grid)
    : m_grid(grid), m_dc(grid.MeasuringDC()), m_widths(size_t(grid.GetColumnCount()), 0) {}

void CWorkDiary::RowFitter::Row(int r) {
    if (!m_dc) return;   // the grid's fitting does nothing without a context either
    int height = 0;
    for (int c = 0; c < int(m_widths.size()); ++c) {
        if (height >= kMaxRowHeight && m_widths[size_t(c)] >= kMaxColumnWidth) continue;
        const CSize size = m_grid.MeasureCell(r, c, m_dc);
        height = std::max(height, int(size.cy));
        m_widths[size_t(c)] = std::max(m_widths[size_t(c)], int(size.cx));
    }
    m_grid.SetRowPixels(r, std::min(height, kMaxRowHeight));
}

void CWorkDiary::RowFitter::Finish() {
    if (!m_dc) return;
    for (int c = 0; c < int(m_widths.size()); ++c)
        m_grid.SetColumnPixels(c, std::min(m_widths[size_t(c)], kMaxColumnWidth));
    m_dc = nullptr;
    m_grid.UpdateScrollBars();
}
