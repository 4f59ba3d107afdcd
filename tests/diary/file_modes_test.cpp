// The modes of the files and folders the program makes, checked as an ordinary
// user: root's rights would hide a mode that is too wide or too narrow.
//
// FileModes.AsAnOrdinaryUser prepares a folder (and, as root, a file of a group
// the user is not in), then runs this same test program again through
// `setpriv --reuid=65534 --regid=65534 --clear-groups` with the FileModesAsUser
// tests, which do the work; run on their own they are skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "diary/diaryfile.h"
#include "platform/base/fileio.h"
#include "tests/diary/diary_test_support.h"

using namespace diarytest;
using Outcome = CDiaryStore::Outcome;

namespace {

constexpr uid_t kUser = 65534;
const char* const kDirVariable = "VELMORA_MODES_DIR";

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

std::string SelfPath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// Runs `argv`, giving its exit status and its output.
int RunProgram(std::vector<std::string> argv, std::string& output) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        ::execvp(args[0], args.data());
        _exit(127);
    }
    ::close(fds[1]);
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) output.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Records where temporary files are made and with which rights.
std::string g_tempPath;
mode_t g_tempMode = 0;
int OpenAndNote(const char* path, int flags, mode_t mode) {
    const int fd = fileio::RealSysCalls().open(path, flags, mode);
    struct stat st;
    if (fd >= 0 && (flags & O_CREAT) && ::fstat(fd, &st) == 0) {
        g_tempPath = path;
        g_tempMode = st.st_mode & 07777;
    }
    return fd;
}
fileio::SysCalls Noting() {
    fileio::SysCalls s = fileio::RealSysCalls();
    s.open = OpenAndNote;
    return s;
}
const fileio::SysCalls kNoting = Noting();

}  // namespace

TEST(FileModes, AsAnOrdinaryUser) {
    const char* base = std::getenv("VELMORA_TEST_OUTPUT");
    std::string dir = std::string(base && *base ? base : "/tmp") + "/modes-XXXXXX";
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    dir += '/';
    std::vector<std::string> argv = {SelfPath(), "--gtest_filter=FileModesAsUser.*"};
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), kUser, kUser), 0);
        // A diary of the user's that only the group "root" may read: a rewrite by
        // the user, who cannot hand a new file to that group, must not let the
        // user's own group read it instead.
        ASSERT_EQ(::mkdir((dir + "group").c_str(), 0700), 0);
        WriteAll(dir + "group/Diary.tmp", Encoded({}));
        ASSERT_EQ(::chown((dir + "group/Diary.tmp").c_str(), kUser, 0), 0);
        ASSERT_EQ(::chmod((dir + "group/Diary.tmp").c_str(), 0640), 0);
        ASSERT_EQ(::chown((dir + "group").c_str(), kUser, kUser), 0);
        argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    ::setenv(kDirVariable, dir.c_str(), 1);
    std::string output;
    const int status = RunProgram(argv, output);
    ::unsetenv(kDirVariable);
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
    EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

class FileModesAsUser : public ::testing::Test {
protected:
    void SetUp() override {
        const char* dir = std::getenv(kDirVariable);
        if (!dir) GTEST_SKIP() << "runs under FileModes.AsAnOrdinaryUser";
        ASSERT_NE(::geteuid(), 0u) << "must not run as root";
        m_dir = dir;
        ::umask(022);  // the usual one, under which files are readable by all by default
    }
    std::string Path(const std::string& name) const { return m_dir + name; }
    std::string m_dir;
};

TEST_F(FileModesAsUser, NewFoldersAndFilesArePrivate) {
    for (const mode_t mask : {mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        ::umask(mask);
        const std::string data = Path("home" + std::to_string(mask) + "/.local/share/velmora/");
        ASSERT_TRUE(fileio::MakeDirectories(data).ok());
        for (const std::string& d : {Path("home" + std::to_string(mask)), data}) EXPECT_EQ(ModeOf(d), 0700u) << d;
        ::umask(022);

        FakeView view;
        CDiaryStore store(FromUtf8(data), view);
        store.SetSysCalls(kNoting);
        EXPECT_EQ(store.SaveDiary({Record(1, 2, u"Fine", u"on Schedule", u"t", u"", u"")}), Outcome::Done);
        EXPECT_EQ(ModeOf(data + "Diary.tmp"), 0600u);
        EXPECT_EQ(g_tempMode & 077, 0u) << "the temporary file was open to others";
        EXPECT_EQ(store.SaveColours(), Outcome::Done);
        EXPECT_EQ(ModeOf(data + "DiaryColor.tmp"), 0600u);
        EXPECT_TRUE(view.messages.empty());
    }
}

TEST_F(FileModesAsUser, ARewriteKeepsTheModeAndNeverWidensIt) {
    const CDiaryRecordList list{Record(1, 2, u"Fine", u"on Schedule", u"t", u"", u"")};
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0400), mode_t(0644)}) {
        SCOPED_TRACE(mode);
        WriteAll(Path("Diary.tmp"), Encoded({}));
        ASSERT_EQ(::chmod(Path("Diary.tmp").c_str(), mode), 0);
        FakeView view;
        CDiaryStore store(FromUtf8(m_dir), view);
        store.SetSysCalls(kNoting);
        EXPECT_EQ(store.SaveDiary(list), Outcome::Done);
        // Read-only loses only its read-only-ness: the owner's write bit.
        EXPECT_EQ(ModeOf(Path("Diary.tmp")), mode | S_IWUSR);
        EXPECT_EQ(g_tempMode & ~(mode | S_IWUSR), 0u) << "the temporary file was more open than the diary";
    }
    if (::access(Path("group/Diary.tmp").c_str(), F_OK) == 0) {
        FakeView view;
        CDiaryStore store(FromUtf8(Path("group/")), view);
        EXPECT_EQ(store.SaveDiary(list), Outcome::Done);
        struct stat st {};
        ASSERT_EQ(::stat(Path("group/Diary.tmp").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "the user's own group " << st.st_gid << " could read it now";
    }
}

TEST_F(FileModesAsUser, DamagedCopiesAreNeverMoreReadableThanTheirSource) {
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0444), mode_t(0604)}) {
        SCOPED_TRACE(mode);
        for (const std::string& name : ListDir(m_dir))
            if (name.rfind("Diary.tmp", 0) == 0) std::remove(Path(name).c_str());
        WriteAll(Path("Diary.tmp"), Bytes("05 00 00 00"));
        ASSERT_EQ(::chmod(Path("Diary.tmp").c_str(), mode), 0);
        FakeView view;
        CDiaryStore store(FromUtf8(m_dir), view);
        view.store = &store;
        EXPECT_EQ(store.LoadDiary(view.records), Outcome::Damaged);
        ASSERT_FALSE(store.DamagedCopyPath().empty());
        const mode_t copy = ModeOf(store.DamagedCopyPath());
        EXPECT_EQ(copy & ~(mode | S_IWUSR), 0u) << "copy " << copy;
        EXPECT_EQ(copy & 077, 0u) << "copy " << copy;
        EXPECT_EQ(ModeOf(Path("Diary.tmp")), mode | S_IWUSR);
    }
}

TEST_F(FileModesAsUser, ADiaryReachedThroughALinkIsRewrittenAtItsTarget) {
    ASSERT_EQ(::mkdir(Path("elsewhere").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(Path("data").c_str(), 0700), 0);
    WriteAll(Path("elsewhere/Diary.tmp"), Encoded({}));
    ASSERT_EQ(::chmod(Path("elsewhere/Diary.tmp").c_str(), 0640), 0);
    ASSERT_EQ(::symlink(Path("elsewhere/Diary.tmp").c_str(), Path("data/Diary.tmp").c_str()), 0);
    FakeView view;
    CDiaryStore store(FromUtf8(Path("data/")), view);
    store.SetSysCalls(kNoting);
    view.store = &store;
    EXPECT_EQ(store.LoadDiary(view.records), Outcome::Done);
    view.records.push_back(Record(1, 2, u"Fine", u"on Schedule", u"t", u"", u""));
    EXPECT_EQ(store.SaveDiary(view.records), Outcome::Done);

    struct stat st {};
    ASSERT_EQ(::lstat(Path("data/Diary.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
    EXPECT_EQ(ReadAll(Path("elsewhere/Diary.tmp")), Encoded(view.records));
    EXPECT_EQ(ModeOf(Path("elsewhere/Diary.tmp")), 0640u);
    EXPECT_EQ(fileio::DirectoryOf(g_tempPath), Path("elsewhere")) << "the temporary file was made at " << g_tempPath;
    EXPECT_EQ(ListDir(Path("data")), std::vector<std::string>{"Diary.tmp"});
    EXPECT_EQ(ListDir(Path("elsewhere")), std::vector<std::string>{"Diary.tmp"});
}

TEST_F(FileModesAsUser, RefusedRightsAreToldAndNothingIsReplaced) {
    // A writable diary in a folder the user may not write: no save can be made,
    // and the user hears so once, not at every change.
    ASSERT_EQ(::mkdir(Path("locked").c_str(), 0700), 0);
    const std::string before = Encoded({Record(1, 2, u"Fine", u"on Schedule", u"kept", u"", u"")});
    WriteAll(Path("locked/Diary.tmp"), before);
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0500), 0);
    {
        FakeView view;
        CDiaryStore store(FromUtf8(Path("locked/")), view);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(store.SaveDiary({}), Outcome::Failed);
        EXPECT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(ReadAll(Path("locked/Diary.tmp")), before);
    }
    ASSERT_EQ(::chmod(Path("locked").c_str(), 0700), 0);

    // A diary the user may not read: the next New must not replace it with one record.
    ASSERT_EQ(::chmod(Path("locked/Diary.tmp").c_str(), 0200), 0);
    FakeView view;
    CDiaryStore store(FromUtf8(Path("locked/")), view);
    view.store = &store;
    EXPECT_EQ(store.LoadDiary(view.records), Outcome::Failed);
    EXPECT_EQ(view.messages.size(), 1u);
    view.records.push_back(Record(3, 4, u"Rain", u"on Schedule", u"new", u"", u""));
    EXPECT_EQ(store.SaveDiary(view.records), Outcome::Skipped);
    ASSERT_EQ(::chmod(Path("locked/Diary.tmp").c_str(), 0600), 0);
    EXPECT_EQ(ReadAll(Path("locked/Diary.tmp")), before);
    EXPECT_EQ(view.messages.size(), 1u);
}
