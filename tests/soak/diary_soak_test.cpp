// The whole diary under thousands of random user actions on the virtual
// screen: clicks, double and right clicks, drags, the wheel, keys and typing
// over the window, its dialogs, the pickers' palettes and the colour dialog.
// After every action Diary.tmp decodes to exactly the records in memory and
// the grid shows those records; whenever the program ends (an action may close
// it: it is started again on the same files) DiaryColor.tmp holds the colours
// it showed and no stray file is left.
//
//   VELMORA_SOAK_ACTIONS  how many actions (default kDefaultActions)
//   VELMORA_SOAK_SEED     the generator's seed (default kDefaultSeed, so the test
//                         command runs the same actions; 0 takes one from the clock)
//   VELMORA_SOAK_TRACE=1  print every action as it is done
//
// The seed is always printed. A failure, and a crash under the sanitizers,
// names the seed and the action; the same seed replays the same actions (the
// layout follows today's date in the time columns, so replay on the same day).
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "platform/base/sanitizer.h"
#ifdef VELMORA_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

#include "app/helpviewer.h"
#include "app/winapp.h"
#include "diary/colourfile.h"
#include "diary/diaryfile.h"
#include "platform/controls/colordlg.h"
#include "platform/win/winsys.h"
#include "tests/e2e/e2e_fixture.h"

namespace {

constexpr long kDefaultActions = 1000;
constexpr long kDefaultSeed = 20261212;

// The action under way, for the crash report (written from a signal handler).
char g_current[512] = "no action yet";

void WriteCurrent() {
    const char head[] = "\nsoak: the program died during ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, g_current, std::strlen(g_current));
    (void)!::write(2, "\n", 1);
}

void OnFatalSignal(int sig) {
    WriteCurrent();
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void InstallCrashReport() {
#ifdef VELMORA_ADDRESS_SANITIZER
    __sanitizer_set_death_callback(WriteCurrent);
#endif
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL}) ::signal(sig, OnFatalSignal);
}

long EnvNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

CString RandomText(std::mt19937_64& rng) {
    static const char16_t* const pool[] = {u"a", u"e", u"t", u"meeting ", u"X", u"7", u" ", u"é",
                                           u"ß", u"中", u"文", u"\U0001F600", u"\t", u"-", u"Q"};
    CString text;
    const int n = 1 + int(rng() % 12);
    for (int i = 0; i < n; ++i) text += pool[rng() % std::size(pool)];
    return text;
}

struct KeyChoice {
    UINT vk;
    char16_t typed;
    const char* name;
};
const KeyChoice kKeys[] = {
    {VK_TAB, u'\t', "Tab"},       {VK_RETURN, u'\r', "Enter"},  {VK_ESCAPE, 0x1B, "Esc"},
    {VK_LEFT, 0, "Left"},         {VK_RIGHT, 0, "Right"},       {VK_UP, 0, "Up"},
    {VK_DOWN, 0, "Down"},         {VK_DELETE, 0, "Delete"},     {VK_BACK, 0x08, "Backspace"},
    {VK_HOME, 0, "Home"},         {VK_END, 0, "End"},           {VK_PRIOR, 0, "PageUp"},
    {VK_NEXT, 0, "PageDown"},     {VK_SPACE, u' ', "Space"},    {VK_F1, 0, "F1"},
    {VK_F4, 0, "F4"},             {'A', u'a', "A"},             {'N', u'n', "N"},
};
const KeyChoice kCtrlKeys[] = {{'C', 0, "Ctrl+C"}, {'V', 0, "Ctrl+V"}, {'X', 0, "Ctrl+X"},
                               {'A', 0, "Ctrl+A"}, {'Z', 0, "Ctrl+Z"}, {VK_INSERT, 0, "Ctrl+Insert"}};

class Soak : public DiaryE2E {
public:
    std::uint64_t seed = 0;
    long total = 0;
    long done = 0;
    bool trace = false;
    bool finished = false;   // the last action is done and Close was pressed
    bool stopped = false;    // a check failed: close and stop
    int runs = 0;
    int helpOpened = 0;
    std::mt19937_64 rng;

    CDiaryRecordList lastRecords;
    StateColours lastColours{kDefaultStateColours[0], kDefaultStateColours[1], kDefaultStateColours[2],
                             kDefaultStateColours[3]};
    std::string lastAction = "the start";
    std::set<std::u16string> boxTexts;
    std::set<HWND> boxesSeen;
    int finishTries = 0;
    int recordChanges = 0, colourChanges = 0;
    std::map<std::string, int> activeKinds;   // where the user was after each action

    int Pick(int n) { return int(rng() % std::uint64_t(n)); }
    bool Chance(int percent) { return Pick(100) < percent; }

    std::string Where() const {
        return "seed " + std::to_string(seed) + ", after action " + std::to_string(done) + " of " +
               std::to_string(total) + " (" + lastAction + "); replay: VELMORA_SOAK_SEED=" + std::to_string(seed) +
               " VELMORA_SOAK_ACTIONS=" + std::to_string(done);
    }

    // One turn: check what the last action left, then do the next one.
    void Turn() {
        if (!CheckState()) {
            stopped = true;
            Then([this] { Finish(); });
            return;
        }
        if (done >= total) {
            Then([this] { Finish(); });
            return;
        }
        ++done;
        DoRandomAction();
        Then([this] { Turn(); });
    }

    // --- windows ----------------------------------------------------------

    CWorkDiary* DiaryOrNull() {
        CWinApp* app = AfxGetApp();
        auto* d = app ? dynamic_cast<CWorkDiary*>(app->m_pMainWnd) : nullptr;
        return d && d->GetSafeHwnd() ? d : nullptr;
    }
    CColorPicker* OpenPicker() {
        CWorkDiary* d = DiaryOrNull();
        if (!d) return nullptr;
        for (CColorPicker* p : {&d->m_pickOnSchedule, &d->m_pickBehind, &d->m_pickAhead, &d->m_pickCancellation})
            if (p->IsPopupOpen() && p->GetPopup()) return p;
        return nullptr;
    }
    CColorPicker* PickerOf(int state) {
        CWorkDiary& d = Diary();
        CColorPicker* all[] = {&d.m_pickOnSchedule, &d.m_pickBehind, &d.m_pickAhead, &d.m_pickCancellation};
        return all[state];
    }
    bool IsMessageBox(CWnd* w) {
        return dynamic_cast<CDialog*>(w) && w != DiaryOrNull() && !dynamic_cast<CDiaryRecordDlg*>(w) &&
               !dynamic_cast<CDiaryFilterDlg*>(w) && !dynamic_cast<CColorDialog*>(w);
    }
    static CRect RectOf(HWND h) {
        CRect rc;
        ::GetWindowRect(h, &rc);
        return rc;
    }
    CPoint PointIn(const CRect& r) {
        const int w = std::max(1, int(r.Width())), h = std::max(1, int(r.Height()));
        return CPoint(r.left + Pick(w), r.top + Pick(h));
    }
    CPoint AnywhereOnScreen() { return PointIn(CRect(0, 0, 1280, 1024)); }
    // The visible controls of a window, one level of nesting deep (the grid
    // sits inside its placeholder).
    std::vector<HWND> ControlsOf(CWnd* w) {
        std::vector<HWND> out;
        for (CWnd* ch = w->GetWindow(GW_CHILD); ch; ch = ch->GetWindow(GW_HWNDNEXT)) {
            if (!ch->IsWindowVisible()) continue;
            out.push_back(ch->m_hWnd);
            for (CWnd* g = ch->GetWindow(GW_CHILD); g; g = g->GetWindow(GW_HWNDNEXT))
                if (g->IsWindowVisible()) out.push_back(g->m_hWnd);
        }
        return out;
    }
    // Where a pointer action goes: mostly where the user is busy (the open
    // palette, the window holding the mouse, the active window and its
    // controls), sometimes anywhere on the screen.
    CPoint Target(std::string* where) {
        if (CColorPicker* p = OpenPicker(); p && Chance(70)) {
            *where = "palette";
            return PointIn(RectOf(p->GetPopup()));
        }
        if (HWND cap = ::GetCapture(); cap && Chance(50)) {
            *where = "capture";
            return PointIn(RectOf(cap));
        }
        CWnd* active = Active();
        if (!active || Chance(8)) {
            *where = "screen";
            return AnywhereOnScreen();
        }
        const std::vector<HWND> controls = ControlsOf(active);
        if (!controls.empty() && Chance(50)) {
            const HWND h = controls[size_t(Pick(int(controls.size())))];
            *where = "control " + std::to_string(::GetDlgCtrlID(h));
            const CRect r = RectOf(h);
            return Chance(50) ? r.CenterPoint() : PointIn(r);
        }
        *where = "window";
        return PointIn(RectOf(active->m_hWnd));
    }

    // --- actions ------------------------------------------------------------

    void Describe(const std::string& what) {
        lastAction = "#" + std::to_string(done) + " " + what;
        std::snprintf(g_current, sizeof g_current, "seed %llu action %s", static_cast<unsigned long long>(seed),
                      lastAction.c_str());
        if (trace) std::fprintf(stderr, "soak: %s [%s]\n", lastAction.c_str(), KindOf(Active()).c_str());
    }
    static std::string At(CPoint p, const std::string& where) {
        return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") on " + where;
    }

    void DoRandomAction() {
        // A user does not act within the same millisecond: time passes
        // between actions, now and then long enough for title tips.
        screen.Advance(Chance(10) ? 600 + Pick(1500) : Pick(200));
        CWnd* active = Active();
        // A message box waits for its answer: the user mostly gives it.
        if (IsMessageBox(active) && !OpenPicker() && Chance(60)) return AnswerBox(active);
        const bool editing = dynamic_cast<CDiaryRecordDlg*>(active) || dynamic_cast<CDiaryFilterDlg*>(active);
        if (editing && !OpenPicker() && Chance(40)) return FillIn(active);
        if (dynamic_cast<CColorDialog*>(active) && Chance(15)) {
            const bool ok = Chance(60);
            Describe(ok ? "colour dialog OK" : "colour dialog Cancel");
            return ClickControl(active, ok ? IDOK : IDCANCEL);
        }
        std::string where;
        const int roll = Pick(100);
        if (roll < 26) {
            const CPoint p = Target(&where);
            Describe("click " + At(p, where));
            screen.Click(p.x, p.y);
        } else if (roll < 32) {
            const CPoint p = Target(&where);
            Describe("double click " + At(p, where));
            screen.Click(p.x, p.y);
            screen.Click(p.x, p.y);
        } else if (roll < 36) {
            const CPoint p = Target(&where);
            const int button = Chance(80) ? 2 : 3;
            Describe((button == 2 ? "right click " : "middle click ") + At(p, where));
            screen.Click(p.x, p.y, button);
        } else if (roll < 46) {
            const CPoint from = Target(&where);
            std::string where2;
            const CPoint to = Chance(50) ? Target(&where2) : CPoint(from.x + Pick(121) - 60, from.y + Pick(121) - 60);
            const int steps = 1 + Pick(8);
            Describe("drag " + At(from, where) + " to (" + std::to_string(to.x) + ", " + std::to_string(to.y) +
                     ") in " + std::to_string(steps));
            screen.Drag(from, to, steps);
        } else if (roll < 49) {
            HeldDrag();
        } else if (roll < 67) {
            const KeyChoice& k = kKeys[Pick(int(std::size(kKeys)))];
            const bool shift = Chance(15);
            Describe(std::string(shift ? "Shift+" : "") + k.name);
            if (shift) screen.KeyDown(VK_SHIFT);
            screen.Key(k.vk, k.typed);
            if (shift) screen.KeyUp(VK_SHIFT);
        } else if (roll < 72) {
            const KeyChoice& k = kCtrlKeys[Pick(int(std::size(kCtrlKeys)))];
            Describe(k.name);
            screen.KeyDown(VK_CONTROL);
            screen.Key(k.vk, k.typed);
            screen.KeyUp(VK_CONTROL);
        } else if (roll < 81) {
            const CString text = RandomText(rng);
            Describe("type \"" + ToUtf8(text) + "\"");
            screen.Type(text);
        } else if (roll < 84) {
            const int delta = (Pick(7) - 3) * 120;
            Describe("wheel " + std::to_string(delta));
            screen.Wheel(delta);
        } else if (roll < 87) {
            const CPoint p = Target(&where);
            Describe("move to " + At(p, where));
            screen.Move(p);
        } else if (roll < 92) {
            ChangeColour();
        } else if (roll < 93) {
            MoreColours();
        } else if (roll < 99) {
            Command();
        } else {
            CloseRequest();
        }
    }

    // Press, leave the window while holding, let the clock run (the grid
    // scrolls on its timer), release.
    void HeldDrag() {
        std::string where;
        const CPoint from = Target(&where);
        const CPoint out(from.x + Pick(801) - 400, from.y + Pick(801) - 400);
        const int ms = 50 + Pick(500);
        Describe("held drag " + At(from, where) + " out to (" + std::to_string(out.x) + ", " + std::to_string(out.y) +
                 "), " + std::to_string(ms) + " ms");
        screen.Move(from);
        screen.Press();
        screen.Move(out);
        screen.Advance(std::uint64_t(ms));
        Then([this] { screen.Release(); });
    }

    // A picker opened and a colour taken with the pointer: from the palette,
    // from anywhere on the screen, or by a drag off the picker.
    void ChangeColour() {
        CWorkDiary* d = DiaryOrNull();
        if (!d || Active() != d) return Describe("colour: the diary window is not active; nothing");
        const int state = Pick(kStateCount);
        CRect pr = RectOf(PickerOf(state)->m_hWnd);
        const CPoint p = pr.CenterPoint();
        if (Chance(25)) {
            std::string where;
            const CPoint to = Target(&where);
            Describe("colour " + std::to_string(state) + " by a drag to " + At(to, where));
            screen.Drag(p, to, 1 + Pick(6));
            return;
        }
        Describe("colour " + std::to_string(state) + ": open the palette");
        screen.Click(p.x, p.y);
        const bool onPalette = Chance(80);
        Then([this, onPalette] {
            CColorPicker* open = OpenPicker();
            if (!open) return;
            const CRect r = RectOf(open->GetPopup());
            const CPoint q = onPalette ? PointIn(r) : AnywhereOnScreen();
            screen.Move(q.x - 2, q.y);
            screen.Move(q);
            screen.Click(q.x, q.y);
        });
    }

    // A picker opened and its more-colours button pressed: the colour dialog
    // then gets the random actions that follow.
    void MoreColours() {
        CWorkDiary* d = DiaryOrNull();
        if (!d || Active() != d) return Describe("more colours: the diary window is not active; nothing");
        const int state = Pick(kStateCount);
        Describe("colour " + std::to_string(state) + ": more colours");
        const CPoint p = RectOf(PickerOf(state)->m_hWnd).CenterPoint();
        screen.Click(p.x, p.y);
        Then([this] {
            CColorPicker* open = OpenPicker();
            if (!open) return;
            const CRect r = RectOf(open->GetPopup());
            // The popup's one child is the more-colours button.
            if (HWND button = ::GetWindow(open->GetPopup(), GW_CHILD)) {
                const CPoint b = RectOf(button).CenterPoint();
                screen.Move(b.x, b.y - 1);
                screen.Move(b);
                screen.Click(b.x, b.y);
                return;
            }
            screen.Click(r.right - 10, r.bottom - 8);
        });
    }

    void AnswerBox(CWnd* box) {
        if (Chance(50)) {
            Describe("answer the message box with Enter");
            screen.Key(VK_RETURN, u'\r');
        } else {
            Describe("answer the message box with OK");
            ClickControl(box, IDOK);
        }
    }

    // In the record editor or the filter: a field or a box, some text, and
    // often OK.
    void FillIn(CWnd* dialog) {
        static const int fields[] = {1011, 1009, 1010, 1073, 1077, 1072, 1076, 1083, 1085, 1074, 1084,
                                     1075, 1078, 1079, 1080, 1081, 1082, 1086};
        const int id = fields[Pick(int(std::size(fields)))];
        CWnd* control = dialog->GetDlgItem(id);
        const bool ok = Chance(50);
        if (!control) {
            Describe(ok ? "OK" : "Cancel");
            ClickControl(dialog, ok ? IDOK : IDCANCEL);
            return;
        }
        const CString text = RandomText(rng);
        Describe("fill in " + std::to_string(id) + " with \"" + ToUtf8(text) + "\"" + (ok ? ", OK" : ""));
        ClickControl(dialog, id);
        if (Chance(30)) screen.Key(Chance(50) ? VK_UP : VK_DOWN);
        screen.Type(text);
        if (ok) ClickControl(dialog, IDOK);
    }

    // One of the diary's buttons, as a user who knows the window would press it.
    void Command() {
        CWorkDiary* d = DiaryOrNull();
        if (!d || Active() != d) return Describe("command: the diary window is not active; nothing");
        static const int ids[] = {CWorkDiary::IDC_NEW,    CWorkDiary::IDC_MODIFY,  CWorkDiary::IDC_SELECT,
                                  CWorkDiary::IDC_DELETE, CWorkDiary::IDC_SHOWALL, CWorkDiary::IDC_HELPBOX};
        const int id = ids[Pick(int(std::size(ids)))];
        Describe("button " + std::to_string(id));
        ClickDiaryButton(id);
    }

    // The window manager's close button on the active window.
    void CloseRequest() {
        CWnd* a = Active();
        WindowRec* r = a ? Rec(a->m_hWnd) : nullptr;
        if (!r || !r->native) return Describe("close request: no active window; nothing");
        Describe("close request to the active window " + ToUtf8(a->GetClassName()) + " \"" + ToUtf8(a->GetWindowText()) + "\"");
        screen.backend().InjectCloseRequest(r->native);
    }

    // --- checks -------------------------------------------------------------

    bool CheckState() {
        CWorkDiary* d = DiaryOrNull();
        if (!d) {
            ADD_FAILURE() << "the diary window is gone while the program runs; " << Where();
            return false;
        }
        if (CColorPicker* p = OpenPicker(); p && !::IsWindow(p->GetPopup())) {
            ADD_FAILURE() << "picker " << p->GetDlgCtrlID() << " holds a palette that is gone; " << Where();
            return false;
        }
        if (CWnd* a = Active(); IsMessageBox(a) && boxesSeen.insert(a->m_hWnd).second) {
            const std::u16string text = BoxText(a);
            boxTexts.insert(text);
            if (!ExpectedBox(text)) {
                ADD_FAILURE() << "unexpected message \"" << ToUtf8(text) << "\"; " << Where();
                return false;
            }
        }
        StateColours colours{};
        for (int i = 0; i < kStateCount; ++i) colours[size_t(i)] = d->GetStateColour(i);
        if (colours != lastColours) ++colourChanges;
        lastColours = colours;
        if (!SameList(d->Records(), lastRecords)) {
            ++recordChanges;
            if (!CheckChange(lastRecords, d->Records())) return false;
        }
        lastRecords = d->Records();
        NoteWhatMayChange(*d);
        ++activeKinds[KindOf(Active())];
        return CheckFile(lastRecords, "in memory") && CheckGrid(*d);
    }

    // What the next action may do to the records: append (a New editor is
    // open), overwrite one (a Modify editor is open for that record), or
    // delete the records of the chosen rows (the diary window is active).
    enum class May { Nothing, Append, Overwrite, Delete } may = May::Nothing;
    int modifying = 0;                 // the record a Modify editor is open for
    std::set<int> chosen;              // the records of the chosen rows
    void NoteWhatMayChange(CWorkDiary& d) {
        may = May::Nothing;
        CWnd* a = Active();
        CDiaryGrid* g = d.Grid();
        if (!g) return;
        if (auto* editor = dynamic_cast<CDiaryRecordDlg*>(a)) {
            may = editor->m_bNewRecord ? May::Append : May::Overwrite;
            modifying = RecordOfRow(d, g->mouse.lastClickedCell.row);
        } else if (a == &d) {
            may = May::Delete;
            chosen.clear();
            for (const auto& entry : g->SelectedCells())
                if (entry.second.row < g->GetRowCount() - 1)
                    if (const int k = RecordOfRow(d, entry.second.row)) chosen.insert(k);
        }
    }
    static int RecordOfRow(CWorkDiary& d, int row) {
        const int col = d.FindColumn(u"Record No.");
        if (row < 1 || col < 0 || row >= d.Grid()->GetRowCount() - 1) return 0;
        const int k = std::atoi(ToUtf8(d.Grid()->GetCellText(row, col)).c_str());
        return k >= 1 && k <= int(d.Records().size()) ? k : 0;
    }
    bool CheckChange(const CDiaryRecordList& before, const CDiaryRecordList& after) {
        std::string wrong;
        if (after.size() == before.size() + 1) {
            if (may != May::Append) wrong = "a record was added with no New editor open";
            else if (!SameList(CDiaryRecordList(after.begin(), after.end() - 1), before))
                wrong = "New changed the records before the new one";
        } else if (after.size() == before.size()) {
            std::vector<size_t> changed;
            for (size_t i = 0; i < after.size(); ++i)
                if (!after[i].SameFields(before[i])) changed.push_back(i);
            if (may != May::Overwrite) wrong = "a record changed with no Modify editor open";
            else if (changed.size() != 1 || int(changed[0]) + 1 != modifying)
                wrong = std::to_string(changed.size()) + " records changed, first " +
                        std::to_string(changed.empty() ? 0 : changed[0] + 1) + "; the editor was open for record " +
                        std::to_string(modifying);
        } else {
            CDiaryRecordList kept;
            for (size_t i = 0; i < before.size(); ++i)
                if (!chosen.count(int(i) + 1)) kept.push_back(before[i]);
            if (may != May::Delete) wrong = "records went with the diary window not active";
            else if (!SameList(after, kept))
                wrong = "Delete left " + std::to_string(after.size()) + " records, the chosen rows named " +
                        std::to_string(chosen.size()) + " of " + std::to_string(before.size());
        }
        if (wrong.empty()) return true;
        ADD_FAILURE() << wrong << "; " << Where();
        return false;
    }

    static bool SameList(const CDiaryRecordList& a, const CDiaryRecordList& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!a[i].SameFields(b[i])) return false;
        return true;
    }
    std::string KindOf(CWnd* w) {
        if (OpenPicker()) return "palette";
        if (!w) return "none";
        if (w == DiaryOrNull()) return "diary";
        if (dynamic_cast<CDiaryRecordDlg*>(w)) return "editor";
        if (dynamic_cast<CDiaryFilterDlg*>(w)) return "filter";
        if (dynamic_cast<CColorDialog*>(w)) return "colour dialog";
        if (IsMessageBox(w)) return "message box";
        return ToUtf8(w->GetClassName());
    }

    static bool ExpectedBox(const std::u16string& text) {
        return text == u"Please choose the record to be deleted." ||
               text == u"Please choose the record to be modified." ||
               ToUtf8(text).find("Norvello.chm") != std::string::npos;
    }

    // Diary.tmp holds exactly `want`; no file only while nothing was ever saved.
    bool CheckFile(const CDiaryRecordList& want, const char* what) {
        if (!Exists("Diary.tmp")) {
            if (want.empty()) return true;
            ADD_FAILURE() << "no Diary.tmp, but " << want.size() << " records " << what << "; " << Where();
            return false;
        }
        CDiaryRecordList onDisk;
        const DiaryDecodeReport report = DecodeDiary(Bytes("Diary.tmp"), onDisk);
        if (report.damaged) {
            ADD_FAILURE() << "Diary.tmp is damaged: " << report.reason << "; " << Where();
            return false;
        }
        if (onDisk.size() != want.size()) {
            ADD_FAILURE() << "Diary.tmp holds " << onDisk.size() << " records, " << want.size() << " " << what << "; "
                          << Where();
            return false;
        }
        for (size_t i = 0; i < want.size(); ++i)
            if (!onDisk[i].SameFields(want[i])) {
                ADD_FAILURE() << "record " << i + 1 << " of Diary.tmp differs from the one " << what << " (title \""
                              << ToUtf8(onDisk[i].m_strTitle) << "\" against \"" << ToUtf8(want[i].m_strTitle)
                              << "\"); " << Where();
                return false;
            }
        return true;
    }

    // Every record row names a record by its number, shows its title and is
    // painted in its state's colour; the empty last row stays empty and white.
    bool CheckGrid(CWorkDiary& d) {
        CDiaryGrid* g = d.Grid();
        if (!g) return true;
        const int rows = g->GetRowCount();
        const int n = int(d.Records().size());
        const int noCol = d.FindColumn(u"Record No."), titleCol = d.FindColumn(u"Title");
        if (rows < 2 || rows - 2 > n || noCol < 0 || titleCol < 0) {
            ADD_FAILURE() << "the grid has " << rows << " rows for " << n << " records (columns " << noCol << ", "
                          << titleCol << "); " << Where();
            return false;
        }
        for (int r = 1; r < rows - 1; ++r) {
            const std::u16string no = g->GetCellText(r, noCol);
            const int k = std::atoi(ToUtf8(no).c_str());
            if (k < 1 || k > n) {
                ADD_FAILURE() << "row " << r << " shows Record No. \"" << ToUtf8(no) << "\" of " << n << "; " << Where();
                return false;
            }
            const CDiaryRecordDlg& rec = d.Records()[size_t(k - 1)];
            if (g->GetCellText(r, titleCol) != rec.m_strTitle) {
                ADD_FAILURE() << "row " << r << " (record " << k << ") shows the title \""
                              << ToUtf8(g->GetCellText(r, titleCol)) << "\", the record holds \""
                              << ToUtf8(rec.m_strTitle) << "\"; " << Where();
                return false;
            }
            const int state = StateOf(rec.m_strState);
            if (state >= 0 && g->GetCellBackColor(r, titleCol) != d.GetStateColour(state)) {
                ADD_FAILURE() << "row " << r << " (record " << k << ", " << ToUtf8(rec.m_strState)
                              << ") is not in its state's colour; " << Where();
                return false;
            }
        }
        for (int c = 0; c < g->GetColumnCount(); ++c)
            if (!g->GetCellText(rows - 1, c).empty()) {
                ADD_FAILURE() << "the empty last row holds \"" << ToUtf8(g->GetCellText(rows - 1, c)) << "\"; "
                              << Where();
                return false;
            }
        return true;
    }
    static int StateOf(const CString& state) {
        for (int i = 0; i < kStateCount; ++i)
            if (state == kStateNames[i]) return i;
        return -1;
    }

    // What the files hold once the program has ended.
    void CheckAfterEnd() {
        EXPECT_EQ(diarytest::Hex(Bytes("DiaryColor.tmp")), diarytest::Hex(EncodeColours(lastColours)))
            << "the colour file after the end; " << Where();
        CheckFile(lastRecords, "shown before the end");
        for (const auto& e : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            EXPECT_TRUE(name == "Diary.tmp" || name == "DiaryColor.tmp" || name == "xdg")
                << "a stray file " << name << "; " << Where();
        }
    }

    // --- the end --------------------------------------------------------------

    // Back to the diary window (answer boxes, leave dialogs and the palette),
    // then Close, as a user ends the run.
    void Finish() {
        if (++finishTries > 60) {
            ADD_FAILURE() << "the diary window cannot be reached again; " << Where();
            ::PostQuitMessage(1);
            return;
        }
        CWorkDiary* d = DiaryOrNull();
        if (!d) return;
        Describe("finish");
        if (::GetCapture() && !OpenPicker()) {
            screen.Release();
            screen.Release(2);
            screen.Release(3);
        }
        if (CColorPicker* p = OpenPicker()) {
            // The grey strip under the cells gives the colour back unchanged.
            const CRect r = RectOf(p->GetPopup());
            screen.Click(r.left + 20, r.bottom - 8);
        } else if (Active() != d) {
            screen.Key(VK_ESCAPE, 0x1B);
        } else {
            if (!stopped) CheckState();
            finished = true;
            CloseTheDiary(*d);
            return;
        }
        Then([this] { Finish(); });
    }

    // Close where the user can reach it; random drags may have moved the
    // window so far that it is off the screen, and then the window manager's
    // close button ends it as well.
    void CloseTheDiary(CWorkDiary& d) {
        const CPoint at = RectOf(d.GetDlgItem(CWorkDiary::IDC_CLOSE)->m_hWnd).CenterPoint();
        const HWND under = ::WindowFromPoint(at);
        if (CRect(0, 0, 1280, 1024).PtInRect(at) && under == d.GetDlgItem(CWorkDiary::IDC_CLOSE)->m_hWnd) {
            Describe("finish: Close");
            screen.Click(at.x, at.y);
        } else {
            Describe("finish: Close is off the screen; the window manager's close");
            screen.backend().InjectCloseRequest(Rec(d.m_hWnd)->native);
        }
        ExpectEnded(10);
    }
    // The close request comes as a posted message: give the loop some turns.
    void ExpectEnded(int turns) {
        Then([this, turns] {
            if (!DiaryOrNull()) return;
            if (turns > 0) return ExpectEnded(turns - 1);
            ADD_FAILURE() << "closing did not end the program; " << Where();
        });
    }
};

TEST_F(Soak, RandomUserActionsNeverLoseARecordOrAColour) {
    seed = std::uint64_t(EnvNumber("VELMORA_SOAK_SEED", kDefaultSeed));
    if (seed == 0) seed = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF);
    total = EnvNumber("VELMORA_SOAK_ACTIONS", kDefaultActions);
    trace = EnvNumber("VELMORA_SOAK_TRACE", 0) != 0;
    rng.seed(seed);
    std::printf("soak: seed %llu, %ld actions\n", static_cast<unsigned long long>(seed), total);
    std::fflush(stdout);
    RecordProperty("seed", std::to_string(seed));
    InstallCrashReport();
    // Help starts no viewer here; it only counts.
    ProgramHelpViewer().SetStarter([this](const std::vector<std::string>&) {
        ++helpOpened;
        return true;
    });

    const auto t0 = std::chrono::steady_clock::now();
    Then([this] { Turn(); });
    while (!finished && !HasFailure()) {
        ++runs;
        RunProgram();
        CheckAfterEnd();
        finishTries = 0;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("soak: %ld actions in %.1f s, %d runs of the program, %zu records at the end, %zu kinds of message, "
                "%d help opens\n",
                done, seconds, runs, lastRecords.size(), boxTexts.size(), helpOpened);
    std::printf("soak: %d record changes, %d colour changes; after each action:", recordChanges, colourChanges);
    for (const auto& [kind, count] : activeKinds) std::printf(" %s %d", kind.c_str(), count);
    std::printf("\n");
    EXPECT_EQ(done, total);
    EXPECT_TRUE(finished);
    if (total >= 1000) {
        // A driver that no longer reaches the editor or the palettes would pass
        // without testing anything.
        EXPECT_GT(recordChanges, 0) << "no action changed a record; seed " << seed;
        EXPECT_GT(colourChanges, 0) << "no action changed a colour; seed " << seed;
    }
}

}  // namespace
