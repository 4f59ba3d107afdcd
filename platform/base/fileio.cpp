#include "platform/base/fileio.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace fileio {

namespace {

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SysFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int SysStat(const char* path, struct stat* st) { return ::stat(path, st); }
int SysUtimensat(int dirfd, const char* path, const struct timespec times[2], int flags) {
    return ::utimensat(dirfd, path, times, flags);
}

const SysCalls kReal = {SysOpen,  ::read,   ::write,  ::fsync,  ::close, ::rename, ::unlink,
                        SysFstat, SysStat, ::fchmod, ::fchown, ::chmod, SysUtimensat};

Result Fail(Status status, const char* step, int error) { return Result{status, error, step}; }

// The file a write must replace: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) return path;  // a dangling link: the write replaces the link itself
    std::string resolved(real);
    std::free(real);
    return resolved;
}

std::string TempPrefix(const std::string& target) {
    const size_t slash = target.rfind('/');
    return "." + (slash == std::string::npos ? target : target.substr(slash + 1)) + ".new-";
}

// Temporary files of saves that were killed before they could clean up: named
// after a process that no longer exists.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string dir = DirectoryOf(target);
    const std::string prefix = TempPrefix(target);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.data() + prefix.size(), &end, 10);
        if (pid <= 0 || *end != '-' || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

std::string TempName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return dir + TempPrefix(target) + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

Result WriteAll(const SysCalls& sys, int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = sys.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(Status::IoFailed, "write", errno);
        }
        if (n == 0) return Fail(Status::IoFailed, "write", ENOSPC);
        done += static_cast<size_t>(n);
    }
    return {};
}

// Reads from `fd` until `out` is full or the file ends; the count read.
Result ReadInto(const SysCalls& sys, int fd, char* out, size_t size, size_t& got) {
    got = 0;
    while (got < size) {
        const ssize_t n = sys.read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(Status::IoFailed, "read", errno);
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return {};
}

}  // namespace

const SysCalls& RealSysCalls() { return kReal; }

std::string Result::Describe() const {
    if (ok()) return {};
    return std::string(step) + ": " + std::strerror(error);
}

std::string DirectoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

Result StatFile(const std::string& path, struct stat& st, const SysCalls& sys) {
    if (sys.stat(path.c_str(), &st) == 0) return {};
    return Fail(errno == ENOENT ? Status::NotFound : Status::OpenFailed, "stat", errno);
}

Result OpenForReading(const std::string& path, int& fd, struct stat& st, const SysCalls& sys) {
    // Non-blocking, so a pipe put in the file's place cannot stall the open.
    fd = sys.open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return Fail(errno == ENOENT ? Status::NotFound : Status::OpenFailed, "open", errno);
    int err = 0;
    if (sys.fstat(fd, &st) != 0) err = errno ? errno : EIO;
    else if (!S_ISREG(st.st_mode)) err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    if (err != 0) {
        sys.close(fd);
        fd = -1;
        return Fail(Status::OpenFailed, "fstat", err);
    }
    return {};
}

Result OpenForReading(const std::string& path, int& fd, std::uint64_t& size) {
    struct stat st;
    const Result r = OpenForReading(path, fd, st);
    size = r.ok() ? static_cast<std::uint64_t>(st.st_size) : 0;
    return r;
}

Result ReadFile(const std::string& path, std::string& out, const SysCalls& sys, std::uint64_t limit) {
    out.clear();
    int fd = -1;
    struct stat st;
    if (Result r = OpenForReading(path, fd, st, sys); !r.ok()) return r;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    if (size > limit) {
        sys.close(fd);
        return Fail(Status::TooLarge, "read", EFBIG);
    }
    // One byte more than the size tells a file that grew meanwhile; it is read on
    // in small steps, up to the limit.
    out.resize(static_cast<size_t>(size) + 1);
    size_t got = 0;
    Result r = ReadInto(sys, fd, out.data(), out.size(), got);
    out.resize(got);
    for (bool more = r.ok() && got == size + 1; more && out.size() <= limit;) {
        char buf[4096];
        size_t n = 0;
        r = ReadInto(sys, fd, buf, sizeof buf, n);
        out.append(buf, n);
        more = r.ok() && n == sizeof buf;
    }
    sys.close(fd);
    if (r.ok() && out.size() > limit) r = Fail(Status::TooLarge, "read", EFBIG);
    if (!r.ok()) out.clear();
    return r;
}

AtomicFile::AtomicFile(std::string path, const SysCalls& sys, mode_t newMode)
    : m_target(ResolveTarget(path)), m_sys(sys), m_newMode(newMode & 0777) {}

AtomicFile::~AtomicFile() { Abandon(); }

void AtomicFile::Abandon() {
    if (m_fd >= 0) m_sys.close(m_fd);
    m_fd = -1;
    if (!m_temp.empty()) m_sys.unlink(m_temp.c_str());
    m_temp.clear();
}

Result AtomicFile::Give(const char* step, int error) {
    Abandon();
    return Fail(Status::IoFailed, step, error);
}

// The old file's permission bits on the new one; its owner and group too, and
// where the group cannot be had, no group rights at all (another group must
// not gain them).
Result AtomicFile::TakeOverMode(const struct stat& old) {
    mode_t mode = old.st_mode & 07777;
    struct stat now;
    if (m_sys.fstat(m_fd, &now) != 0) return Give("fstat", errno);
    // Only root may hand the file back to its owner; it must, or a save run
    // with root's rights would take the user's diary away from the user.
    if (now.st_uid != old.st_uid && m_sys.fchown(m_fd, old.st_uid, static_cast<gid_t>(-1)) != 0 && errno != EPERM)
        return Give("fchown", errno);
    if (now.st_gid != old.st_gid && m_sys.fchown(m_fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    if (m_sys.fchmod(m_fd, mode) != 0) return Give("fchmod", errno);
    return {};
}

Result AtomicFile::Open() {
    struct stat old;
    const bool existed = m_sys.stat(m_target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return Fail(Status::OpenFailed, "stat", errno);
    int fd = -1;
    std::string temp;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(m_target);
        fd = m_sys.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(errno == ENOENT ? Status::NotFound : Status::OpenFailed, "open", errno);
    m_fd = fd;
    m_temp = temp;
    if (existed) return TakeOverMode(old);
    // Exactly the mode asked for, whatever the umask took away from the 0600 above.
    if (m_sys.fchmod(m_fd, m_newMode) != 0) return Give("fchmod", errno);
    return {};
}

Result AtomicFile::Write(std::string_view bytes) {
    if (m_fd < 0) return Fail(Status::IoFailed, "write", EBADF);
    if (Result r = WriteAll(m_sys, m_fd, bytes); !r.ok()) return Give(r.step, r.error);
    return {};
}

Result AtomicFile::Commit() {
    if (m_fd < 0) return Fail(Status::IoFailed, "write", EBADF);
    if (m_sys.fsync(m_fd) != 0) return Give("fsync", errno);
    // A failing close can report a deferred write error (NFS): the data may not be there.
    const int fd = m_fd;
    m_fd = -1;
    if (m_sys.close(fd) != 0) return Give("close", errno);
    if (m_sys.rename(m_temp.c_str(), m_target.c_str()) != 0) return Give("rename", errno);
    m_temp.clear();

    // The new file is in place; syncing the directory makes the rename itself durable.
    auto notDurable = [](const char* step, int error) {
        Result r = Fail(Status::IoFailed, step, error);
        r.replaced = true;
        return r;
    };
    const int dfd = m_sys.open(DirectoryOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dfd < 0) return notDurable("open directory", errno);
    const int syncError = m_sys.fsync(dfd) != 0 ? errno : 0;
    m_sys.close(dfd);  // a read-only descriptor: closing it cannot lose anything
    // Some file systems cannot fsync a directory; that is no failure of ours.
    if (syncError != 0 && syncError != EINVAL && syncError != EROFS) return notDurable("fsync directory", syncError);
    RemoveStaleTemporaries(m_target);
    return {};
}

Result WriteFileAtomic(const std::string& path, std::string_view bytes, const SysCalls& sys, mode_t newMode) {
    AtomicFile file(path, sys, newMode);
    if (Result r = file.Open(); !r.ok()) return r;
    if (Result r = file.Write(bytes); !r.ok()) return r;
    return file.Commit();
}

Result CopyFile(const std::string& from, const std::string& to, const SysCalls& sys) {
    struct stat st;
    if (Result r = StatFile(from, st, sys); !r.ok()) return r;
    std::string bytes;
    if (Result r = ReadFile(from, bytes, sys); !r.ok()) return r;
    return WriteFileAtomic(to, bytes, sys, st.st_mode & 0600);
}

Result ResetAttributes(const std::string& path, const SysCalls& sys) {
    struct stat st;
    if (sys.stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {};
        return Fail(Status::OpenFailed, "stat", errno);
    }
    if ((st.st_mode & S_IWUSR) == 0 && sys.chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0)
        return Fail(Status::OpenFailed, "chmod", errno);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (sys.utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) return Fail(Status::OpenFailed, "utimensat", errno);
    return {};
}

Result MakeDirectories(const std::string& path) {
    if (path.empty()) return {};
    struct stat st;
    if (::stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode) ? Result{} : Fail(Status::OpenFailed, "mkdir", ENOTDIR);
    std::string parent = path;
    while (parent.size() > 1 && parent.back() == '/') parent.pop_back();
    const size_t slash = parent.rfind('/');
    if (slash != std::string::npos && slash > 0)
        if (Result r = MakeDirectories(parent.substr(0, slash)); !r.ok()) return r;
    if (::mkdir(path.c_str(), 0700) != 0) {
        if (errno == EEXIST) return {};  // made by someone else meanwhile: theirs to set
        return Fail(Status::OpenFailed, "mkdir", errno);
    }
    // The umask may have taken the owner's own rights; it can never have added any.
    if (::chmod(path.c_str(), 0700) != 0) return Fail(Status::OpenFailed, "chmod", errno);
    return {};
}

bool IsWritableDirectory(const std::string& path) {
    const std::string dir = path.empty() ? "." : path;
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

DirectoryLock::DirectoryLock(const std::string& dir) {
    m_fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return;
    // A save takes milliseconds; a copy that holds the lock far longer is stuck,
    // and waiting for it would stall this one for nothing.
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) return;
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(m_fd);
    m_fd = -1;
}

DirectoryLock::~DirectoryLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing the descriptor releases the lock
}

}  // namespace fileio
