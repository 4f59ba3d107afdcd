// The diary window with the workload's 1,000, 10,000 and 100,000 records on
// the virtual screen: the whole RebuildRows of a New and its parts, ColourRows
// alone (a picker change), start-up to the first painted frame, and the whole
// program's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/common/diary_workload.h"
#include "bench/diary/bench_records.h"
#include "diary/diaryfile.h"
#include "diary/workdiary.h"
#include "platform/base/fileio.h"
#include "platform/win/headless_screen.h"
#include "resources/resources.h"

namespace {

// A data directory holding the first `count` workload records.
class DataDir {
public:
    explicit DataDir(size_t count) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "diary-window-bench-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) std::abort();
        path = tmpl + "/";
        std::string bytes;
        if (!EncodeDiary(WorkloadRecords(count), bytes)) std::abort();
        if (!fileio::WriteFileAtomic(path + "Diary.tmp", bytes).ok()) std::abort();
    }
    ~DataDir() { std::filesystem::remove_all(path); }
    std::string path;
};

HeadlessScreen& Screen() {
    static HeadlessScreen screen;
    static bool registered = (RegisterProgramResources(), true);
    (void)registered;
    return screen;
}

// The window set up on a data directory, as the program shows it.
struct Window {
    explicit Window(size_t count) : data(count), diary(FromUtf8(data.path), u"") {
        Screen();
        if (!diary.Create(CWorkDiary::IDD)) std::abort();
        Screen().RunUntilIdle();
        if (diary.Records().size() != count) std::abort();
    }
    ~Window() { diary.DestroyWindow(); }
    DataDir data;
    CWorkDiary diary;
};

Window& Shared(size_t count) {
    static std::map<size_t, std::unique_ptr<Window>> windows;
    // One window at a time: the sizes take turns, and memory stays the benchmark's.
    auto it = windows.find(count);
    if (it == windows.end()) {
        windows.clear();
        it = windows.emplace(count, std::make_unique<Window>(count)).first;
    }
    return *it->second;
}

size_t Count(const benchmark::State& state) { return size_t(state.range(0)); }

// What New does after the editor's OK: one more record, every row rebuilt,
// the file saved crash-safely, the rows coloured, fitted and clamped.
void BM_RebuildRowsOfANew(benchmark::State& state) {
    Window& w = Shared(Count(state));
    CDiaryRecordDlg added = w.diary.Records().front();
    added.m_strTitle = u"Added by New";
    for (auto _ : state) {
        w.diary.m_records.push_back(added);
        w.diary.RebuildRows();
        state.PauseTiming();
        w.diary.m_records.pop_back();
        state.ResumeTiming();
    }
    if (w.diary.Grid()->GetRowCount() != int(Count(state)) + 3) state.SkipWithError("wrong row count");
}

// The parts of a rebuild, one by one.
void BM_Part_RemoveRows(benchmark::State& state) {
    Window& w = Shared(Count(state));
    CGridCtrl& g = *w.diary.Grid();
    for (auto _ : state) {
        g.redrawEnabled = FALSE;   // as a rebuild removes them
        w.diary.RemoveRecordRows();
        g.redrawEnabled = TRUE;
        state.PauseTiming();
        w.diary.RebuildRows();
        state.ResumeTiming();
    }
}

void BM_Part_AddRowsNewestFirst(benchmark::State& state) {
    Window& w = Shared(Count(state));
    CGridCtrl& g = *w.diary.Grid();
    for (auto _ : state) {
        state.PauseTiming();
        w.diary.RemoveRecordRows();
        state.ResumeTiming();
        g.redrawEnabled = FALSE;   // as a rebuild adds them
        const std::vector<int> roles = w.diary.ColumnRoles();
        for (int i = int(w.diary.Records().size()) - 1; i >= 0; --i) w.diary.AddRecordRow(i, roles);
        g.redrawEnabled = TRUE;
    }
    w.diary.RebuildRows();
}

void BM_Part_SaveDiary(benchmark::State& state) {
    Window& w = Shared(Count(state));
    for (auto _ : state) w.diary.SaveDiary();
}

// A picker's change: every row recoloured, fitted and clamped, no rebuild.
void BM_ColourRows(benchmark::State& state) {
    Window& w = Shared(Count(state));
    COLORREF colours[2] = {RGB(255, 0, 0), RGB(255, 255, 255)};
    int turn = 0;
    for (auto _ : state) w.diary.SetStateColour(1, colours[turn++ & 1]);
}

// From the window's construction to its first frame on the screen: set-up,
// the colour file and the diary file read, the grid filled, coloured and painted.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    DataDir data(Count(state));
    Shared(0);   // no other window takes memory or the screen meanwhile
    HeadlessScreen& screen = Screen();
    for (auto _ : state) {
        const int before = screen.backend().PresentCount();
        auto diary = std::make_unique<CWorkDiary>(FromUtf8(data.path), u"");
        if (!diary->Create(CWorkDiary::IDD)) state.SkipWithError("no window");
        screen.RunUntilIdle();
        if (screen.backend().PresentCount() == before) state.SkipWithError("nothing was painted");
        state.PauseTiming();
        diary->DestroyWindow();
        diary.reset();
        screen.RunUntilIdle();
        state.ResumeTiming();
    }
}

// The whole program, as a user starts it on a data directory, sets up, shows
// its window and closes: its peak resident memory. A child forked from this
// big process would count this process's pages too, so a fresh copy of this
// program (small, just started) starts the diary and reports its peak.
long PeakKiBOfProgram(const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        std::vector<char*> argv{const_cast<char*>("diary_window_bench"), const_cast<char*>("--peak-of")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atol(text.c_str());
}

void BM_ProgramPeakMemory(benchmark::State& state) {
    DataDir data(Count(state));
    const std::string shot = data.path + "shot.png";
    long peakKiB = 0;
    for (auto _ : state) {
        peakKiB = PeakKiBOfProgram(
            {VELMORA_DIARY_PROGRAM, "--data-dir", data.path, "--screenshot", shot});
        if (peakKiB <= 0) state.SkipWithError("the program failed");
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
}

// "--peak-of PROGRAM ARGS...": runs the program, prints its peak resident
// memory in KiB, and ends with its exit status.
int ReportPeakOf(char** argv) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execv(argv[0], argv);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (size_t n : workload::kSizes) b->Arg(int64_t(n));
    b->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(false);
}

}  // namespace

BENCHMARK(BM_RebuildRowsOfANew)->Apply(Sizes);
BENCHMARK(BM_Part_RemoveRows)->Apply(Sizes);
BENCHMARK(BM_Part_AddRowsNewestFirst)->Apply(Sizes);
BENCHMARK(BM_Part_SaveDiary)->Apply(Sizes);
BENCHMARK(BM_ColourRows)->Apply(Sizes);
BENCHMARK(BM_StartUpToFirstFrame)->Apply(Sizes);
BENCHMARK(BM_ProgramPeakMemory)->Apply(Sizes)->Iterations(1);

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--peak-of") return ReportPeakOf(argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
