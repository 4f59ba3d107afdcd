// Saves and loads under failing system calls and under SIGKILL.
//
// The fault tests first record every system call a clean save (or load) makes,
// then fail each of them in turn, in each way that call can fail, and check what
// the user is left with.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "diary/diaryfile.h"
#include "platform/base/fileio.h"
#include "tests/diary/diary_test_support.h"

using namespace diarytest;
using Outcome = CDiaryStore::Outcome;

namespace {

constexpr int kShort = -1;  // a "fault" that reads or writes half of what was asked, and succeeds

// The calls of the run so far, and the one planned to fail.
struct Injection {
    std::vector<std::string> trace;
    size_t failAt = SIZE_MAX;  // index into the trace
    int error = 0;
    std::set<int> writtenFds;
    bool failedWritten = false;  // the failed call was a close of a descriptor written to
    bool failedAfterRename = false;
    bool renamed = false;
};
Injection g;

const fileio::SysCalls& Real() { return fileio::RealSysCalls(); }

// Counts the call; true when it is the one to fail (errno is then set).
bool Due(const char* call) {
    g.trace.emplace_back(call);
    if (std::strcmp(call, "rename") == 0) g.renamed = true;
    if (g.trace.size() - 1 != g.failAt) return false;
    g.failedAfterRename = g.renamed && std::strcmp(call, "rename") != 0;
    errno = g.error;
    return g.error != kShort;
}

bool ShortNow() { return g.trace.size() - 1 == g.failAt && g.error == kShort; }

fileio::SysCalls Injected() {
    fileio::SysCalls s = Real();
    s.open = [](const char* p, int f, mode_t m) -> int {
        return Due("open") ? -1 : Real().open(p, f, m);
    };
    s.read = [](int fd, void* b, size_t n) -> ssize_t {
        if (Due("read")) return -1;
        return Real().read(fd, b, ShortNow() && n > 1 ? n / 2 : n);
    };
    s.write = [](int fd, const void* b, size_t n) -> ssize_t {
        if (Due("write")) return -1;
        g.writtenFds.insert(fd);
        return Real().write(fd, b, ShortNow() && n > 1 ? n / 2 : n);
    };
    s.fsync = [](int fd) -> int { return Due("fsync") ? -1 : Real().fsync(fd); };
    s.close = [](int fd) -> int {
        const bool written = g.writtenFds.erase(fd) > 0;
        if (Due("close")) {
            g.failedWritten = written;
            Real().close(fd);  // the descriptor is gone either way, as close(2) says
            return -1;
        }
        return Real().close(fd);
    };
    s.rename = [](const char* a, const char* b) -> int { return Due("rename") ? -1 : Real().rename(a, b); };
    s.fstat = [](int fd, struct stat* st) -> int { return Due("fstat") ? -1 : Real().fstat(fd, st); };
    s.stat = [](const char* p, struct stat* st) -> int { return Due("stat") ? -1 : Real().stat(p, st); };
    s.fchmod = [](int fd, mode_t m) -> int { return Due("fchmod") ? -1 : Real().fchmod(fd, m); };
    s.fchown = [](int fd, uid_t u, gid_t gr) -> int { return Due("fchown") ? -1 : Real().fchown(fd, u, gr); };
    s.chmod = [](const char* p, mode_t m) -> int { return Due("chmod") ? -1 : Real().chmod(p, m); };
    s.utimensat = [](int d, const char* p, const struct timespec t[2], int f) -> int {
        return Due("utimensat") ? -1 : Real().utimensat(d, p, t, f);
    };
    return s;
}
const fileio::SysCalls kInjected = Injected();

void Arm(size_t failAt, int error) {
    g = Injection{};
    g.failAt = failAt;
    g.error = error;
}
// Stops failing calls, keeping what was learnt about the failed one.
void Disarm() { g.failAt = SIZE_MAX; }

// The ways each call is failed; EINTR and short transfers must be ridden out.
std::vector<int> FaultsOf(const std::string& call) {
    if (call == "write") return {ENOSPC, EFBIG, EIO, EINTR, kShort};
    if (call == "read") return {EIO, EINTR, kShort};
    if (call == "open") return {EACCES, ENOSPC};
    // Deferred write errors of a full disk or quota come back from fsync and close.
    if (call == "fsync" || call == "close") return {EIO, ENOSPC};
    return {EIO};
}

std::string FaultName(int error) { return error == kShort ? "a short transfer" : std::strerror(error); }

CDiaryRecordList ListOf(size_t n, char16_t fill, size_t textLength = 200) {
    CDiaryRecordList list;
    for (size_t i = 0; i < n; ++i)
        list.push_back(Record(std::int32_t(i), std::int32_t(i + 1), u"Fine", u"on Schedule", u"Title",
                              std::u16string(textLength, fill), u"remark"));
    return list;
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

}  // namespace

class FaultInjection : public DiaryDirTest {
protected:
    // What a faulty run must leave: the file whole (`before` or, where the run
    // completed, `after`), no stray file, at most one message, and silence
    // only where the fault could do no harm.
    void ExpectSound(const std::string& call, int error, Outcome outcome, const FakeView& view,
                     const std::string& before, const std::string& after) {
        const std::string now = ReadAll(Path("Diary.tmp"));
        EXPECT_TRUE(now == before || now == after) << "a torn file of " << now.size() << " bytes";
        if (outcome == Outcome::Failed) { EXPECT_EQ(now, before) << "a failed save changed the file"; }
        EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"Diary.tmp"});
        EXPECT_LE(view.messages.size(), 1u);
        const bool transient = error == EINTR || error == kShort;
        // Closing a descriptor nothing was written to, and the look at the file
        // after it was replaced, cannot lose anything; every other failure must be told.
        const bool harmless = transient || (call == "close" && !g.failedWritten) ||
                              (call == "stat" && g.failedAfterRename);
        if (transient) { EXPECT_TRUE(view.messages.empty()) << ToUtf8(view.messages.front()); }
        if (!harmless) { EXPECT_EQ(view.messages.size(), 1u) << "a failure nobody was told of"; }
    }
};

TEST_F(FaultInjection, EveryCallOfASaveFailedInTurn) {
    const CDiaryRecordList oldList = ListOf(3, u'o');
    const CDiaryRecordList newList = ListOf(400, u'n');  // several buffers' worth
    const std::string oldBytes = Encoded(oldList), newBytes = Encoded(newList);
    auto freshStore = [&](FakeView& view) {
        WriteAll(Path("Diary.tmp"), oldBytes);
        EXPECT_EQ(::chmod(Path("Diary.tmp").c_str(), 0640), 0);
        auto store = std::make_unique<CDiaryStore>(FromUtf8(m_dir), view);
        EXPECT_EQ(store->LoadDiary(view.records), Outcome::Done);  // the store has seen the file
        store->SetSysCalls(kInjected);
        return store;
    };
    FakeView cleanView;
    auto clean = freshStore(cleanView);
    Arm(SIZE_MAX, 0);
    ASSERT_EQ(clean->SaveDiary(newList), Outcome::Done);
    const std::vector<std::string> calls = g.trace;
    for (const char* call : {"stat", "utimensat", "open", "fstat", "fchmod", "write", "fsync", "close", "rename"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call << " is never made";

    for (size_t i = 0; i < calls.size(); ++i) {
        for (const int error : FaultsOf(calls[i])) {
            SCOPED_TRACE("call " + std::to_string(i) + " (" + calls[i] + ") fails with " + FaultName(error));
            FakeView view;
            auto store = freshStore(view);
            Arm(i, error);
            const Outcome outcome = store->SaveDiary(newList);
            ASSERT_GT(g.trace.size(), i) << "the planned failure never happened";
            ASSERT_EQ(g.trace[i], calls[i]);
            Disarm();
            ExpectSound(calls[i], error, outcome, view, oldBytes, newBytes);

            // The change is still there to save, and the next save makes it, in the file's mode.
            EXPECT_EQ(store->SaveDiary(newList), Outcome::Done);
            EXPECT_EQ(ReadAll(Path("Diary.tmp")), newBytes);
            EXPECT_EQ(ModeOf(Path("Diary.tmp")), 0640u);
            EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"Diary.tmp"});
            EXPECT_LE(view.messages.size(), 1u) << "told twice";
        }
    }
}

TEST_F(FaultInjection, EveryCallOfALoadFailedInTurn) {
    // A read-only file, so the attribute reset has work to do; the load ends by
    // saving the list again, as the window's refill does.
    const CDiaryRecordList list = ListOf(300, u'l');
    const std::string bytes = Encoded(list);
    auto prepare = [&] {
        WriteAll(Path("Diary.tmp"), bytes);
        EXPECT_EQ(::chmod(Path("Diary.tmp").c_str(), 0440), 0);
    };
    prepare();
    {
        FakeView view;
        CDiaryStore store(FromUtf8(m_dir), view);
        view.store = &store;
        store.SetSysCalls(kInjected);
        Arm(SIZE_MAX, 0);
        ASSERT_EQ(store.LoadDiary(view.records), Outcome::Done);
    }
    const std::vector<std::string> calls = g.trace;
    for (const char* call : {"stat", "chmod", "utimensat", "open", "fstat", "read", "close", "rename"})
        EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call << " is never made";

    for (size_t i = 0; i < calls.size(); ++i) {
        for (const int error : FaultsOf(calls[i])) {
            SCOPED_TRACE("call " + std::to_string(i) + " (" + calls[i] + ") fails with " + FaultName(error));
            prepare();
            FakeView view;
            CDiaryStore store(FromUtf8(m_dir), view);
            view.store = &store;
            store.SetSysCalls(kInjected);
            Arm(i, error);
            const Outcome outcome = store.LoadDiary(view.records);
            ASSERT_GT(g.trace.size(), i) << "the planned failure never happened";
            Disarm();
            // The file is never replaced by less than it holds: no damaged copy, no shorter list.
            ExpectSound(calls[i], error, outcome, view, bytes, bytes);
            if (outcome == Outcome::Done) {
                EXPECT_EQ(Encoded(view.records), bytes);
            } else {
                EXPECT_EQ(outcome, Outcome::Failed);
                EXPECT_TRUE(store.SavesHeldBack());
                view.records.push_back(Record(1, 2, u"Rain", u"on Schedule", u"New", u"", u""));
                EXPECT_EQ(store.SaveDiary(view.records), Outcome::Skipped);
                EXPECT_EQ(ReadAll(Path("Diary.tmp")), bytes);
            }
            // Once the fault is gone, the next run reads everything.
            FakeView later;
            CDiaryStore again(FromUtf8(m_dir), later);
            EXPECT_EQ(again.LoadDiary(later.records), Outcome::Done);
            EXPECT_EQ(Encoded(later.records), bytes);
        }
    }
}

TEST_F(FaultInjection, NoNewFileInAReadOnlyFolderIsToldOnceAndTheChangeSavedLater) {
    // The file itself is writable, its folder is not: the save cannot make the
    // new file. The user hears of it once, however many changes follow.
    FakeView view;
    CDiaryStore store(FromUtf8(m_dir), view);
    static fileio::SysCalls noCreate = Real();
    noCreate.open = [](const char* p, int f, mode_t m) -> int {
        if (f & O_CREAT) return errno = EACCES, -1;
        return Real().open(p, f, m);
    };
    WriteAll(Path("Diary.tmp"), Encoded({}));
    store.SetSysCalls(noCreate);
    for (size_t n = 1; n <= 3; ++n) EXPECT_EQ(store.SaveDiary(ListOf(n, u'x')), Outcome::Failed);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(ToUtf8(view.messages[0]).find("Cannot save"), std::string::npos);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded({}));

    store.SetSysCalls(Real());
    EXPECT_EQ(store.SaveDiary(ListOf(3, u'x')), Outcome::Done);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded(ListOf(3, u'x')));
    // A new failure after a good save is news again.
    store.SetSysCalls(noCreate);
    EXPECT_EQ(store.SaveDiary(ListOf(4, u'x')), Outcome::Failed);
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(FaultInjection, ASaveAlongsideOtherWorkIsDoneWhenItReturnsAndToldOnThisThread) {
    // The window refills its rows while the file is written on another thread.
    static std::thread::id writer;
    static bool failCreate = false;
    static fileio::SysCalls watched = Real();
    watched.open = [](const char* p, int f, mode_t m) -> int {
        if (f & O_CREAT) {
            writer = std::this_thread::get_id();
            if (failCreate) return errno = EACCES, -1;
        }
        return Real().open(p, f, m);
    };
    m_store->SetSysCalls(watched);
    const std::thread::id self = std::this_thread::get_id();
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "the save fails" : "the save succeeds");
        failCreate = fail;
        writer = {};
        std::thread::id worker;
        size_t toldDuringWork = 0;
        const CDiaryRecordList list = ListOf(fail ? 4 : 3, u'w');
        const Outcome outcome = m_store->SaveDiaryWhile(list, [&] {
            worker = std::this_thread::get_id();
            std::this_thread::sleep_for(std::chrono::milliseconds(30));   // the writer is done by now
            toldDuringWork = m_view.messages.size();
        });
        EXPECT_EQ(worker, self);
        EXPECT_NE(writer, self);
        EXPECT_NE(writer, std::thread::id());
        EXPECT_EQ(toldDuringWork, 0u);
        EXPECT_EQ(outcome, fail ? Outcome::Failed : Outcome::Done);
        EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded(ListOf(3, u'w')));
        EXPECT_EQ(m_view.messages.size(), fail ? 1u : 0u);
    }
}

TEST_F(FaultInjection, SavesHeldBackStillLetTheOtherWorkRun) {
    static fileio::SysCalls noStat = Real();
    noStat.stat = [](const char*, struct stat*) -> int { return errno = EIO, -1; };
    m_store->SetSysCalls(noStat);
    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Failed);
    ASSERT_TRUE(m_store->SavesHeldBack());
    bool ran = false;
    EXPECT_EQ(m_store->SaveDiaryWhile(ListOf(2, u'h'), [&] { ran = true; }), Outcome::Skipped);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(fileio::Exists(Path("Diary.tmp")));
}

TEST_F(FaultInjection, AFailedDirectorySyncSaysTheNewFileIsInPlace) {
    static fileio::SysCalls noDirSync = Real();
    noDirSync.fsync = [](int fd) -> int {
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return errno = EIO, -1;
        return Real().fsync(fd);
    };
    m_store->SetSysCalls(noDirSync);
    EXPECT_EQ(m_store->SaveDiary(ListOf(2, u'd')), Outcome::Done);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded(ListOf(2, u'd')));
    ASSERT_EQ(m_view.messages.size(), 1u);
    const std::string text = ToUtf8(m_view.messages[0]);
    EXPECT_NE(text.find("was saved"), std::string::npos) << text;
    EXPECT_EQ(text.find("as it was before"), std::string::npos) << text;
}

TEST_F(FaultInjection, AnUnreadableDiaryIsNeverReplaced) {
    // The file is there but cannot be opened: nothing may replace it with the
    // one record the user adds next.
    const std::string bytes = Encoded(ListOf(5, u'u'));
    WriteAll(Path("Diary.tmp"), bytes);
    WriteAll(Path("DiaryColor.tmp"), Bytes("01 02 03 00 04 05 06 00 07 08 09 00 0A 0B 0C 00"));
    static fileio::SysCalls noRead = Real();
    noRead.open = [](const char* p, int f, mode_t m) -> int {
        if ((f & O_ACCMODE) == O_RDONLY && !(f & O_DIRECTORY)) return errno = EACCES, -1;
        return Real().open(p, f, m);
    };
    m_store->SetSysCalls(noRead);
    EXPECT_EQ(m_store->LoadColours(), Outcome::Failed);
    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Failed);
    EXPECT_EQ(m_view.messages.size(), 2u);
    EXPECT_TRUE(m_store->SavesHeldBack());
    EXPECT_TRUE(m_store->ColourSavesHeldBack());
    m_store->SetSysCalls(Real());
    m_view.records = ListOf(1, u'n');
    EXPECT_EQ(m_store->SaveDiary(m_view.records), Outcome::Skipped);
    EXPECT_EQ(m_store->SaveColours(), Outcome::Skipped);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), bytes);
    EXPECT_EQ(Hex(ReadAll(Path("DiaryColor.tmp"))), "01 02 03 00 04 05 06 00 07 08 09 00 0A 0B 0C 00");
    EXPECT_EQ(m_view.messages.size(), 2u);
}

TEST_F(FaultInjection, ThousandSavesOfAGrowingDiaryKilledAtRandomMoments) {
    // A child saves the lists of 1, 2, 3, ... records and reports each save done
    // through a pipe; it is killed at random moments and started again where it
    // stopped. After every kill the file must hold the last list reported or the
    // one being saved, and read back undamaged.
    constexpr int kSaves = 1000;
    auto listOf = [](int n) { return ListOf(size_t(n), u'g', 20); };
    const std::string path = Path("Diary.tmp");
    WriteAll(path, Encoded(listOf(0)));

    std::mt19937 rng(20040601);
    std::uniform_int_distribution<int> delay(0, 15000);  // microseconds
    int done = 0, kills = 0, caughtAfterSave = 0;
    while (done < kSaves) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            FakeView view;
            CDiaryStore store(FromUtf8(m_dir), view);
            for (int n = done + 1; n <= kSaves; ++n) {
                if (store.SaveDiary(listOf(n)) != Outcome::Done) _exit(1);
                if (::write(fds[1], &n, sizeof n) != sizeof n) _exit(2);
            }
            _exit(0);
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++kills;
        else ASSERT_EQ(WEXITSTATUS(status), 0);
        for (int n; ::read(fds[0], &n, sizeof n) == sizeof n;) done = n;
        ::close(fds[0]);

        const std::string now = ReadAll(path);
        CDiaryRecordList read;
        const DiaryDecodeReport report = DecodeDiary(now, read);
        ASSERT_FALSE(report.damaged) << "after " << done << " saves: " << report.reason;
        const bool last = now == Encoded(listOf(done));
        const bool next = done < kSaves && now == Encoded(listOf(done + 1));
        ASSERT_TRUE(last || next) << "after " << done << " saves the file holds " << read.size() << " records";
        if (next) {
            ++caughtAfterSave;  // the save was made, its report was not: the kill fell between them
            done += 1;
        }
    }
    EXPECT_GT(kills, 20) << "too few kills landed while saving";
    // Killed saves leave temporary files; the next save that completes removes them.
    EXPECT_EQ(m_store->SaveDiary(listOf(kSaves)), Outcome::Done);
    EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"Diary.tmp"});
    RecordProperty("kills", kills);
    RecordProperty("caught_after_save", caughtAfterSave);
}
