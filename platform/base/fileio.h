// Whole-file reading, crash-safe rewriting and the attribute reset of data files.
//
// A rewrite never touches the old file until the new bytes are durable: they go
// to a temporary file in the same directory as the real file (the target of a
// symbolic link, not the link), which is fsynced and renamed over the old one,
// then the directory is fsynced. A failure at any step before the rename leaves
// the old file as it was and removes the temporary file.
//
// Modes: a temporary file is created 0600, so nobody else can open it while it
// is written. A new file gets the mode its caller asks for (0600 by default); an
// existing one keeps its permission bits, except that the group bits are dropped
// when the new file cannot be given the old file's group: a rewrite never makes
// the data readable by anyone who could not read it before.
//
// Every system call a save or a load makes goes through a table, so tests can
// fail each one in turn.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace fileio {

// The system calls of reading and writing data files; tests swap single entries
// to inject failures (start from a copy of RealSysCalls()).
struct SysCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buf, size_t count);
    ssize_t (*write)(int fd, const void* buf, size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*chmod)(const char* path, mode_t mode);
    int (*utimensat)(int dirfd, const char* path, const struct timespec times[2], int flags);
};

const SysCalls& RealSysCalls();

enum class Status {
    Ok,
    NotFound,     // the file (or for a write, its directory) does not exist
    OpenFailed,   // it exists but cannot be opened or created (rights, read-only medium)
    IoFailed,     // a read, write, fsync, close or rename failed part way
    TooLarge,     // reading: the file is bigger than the caller accepts
};

struct Result {
    Status status = Status::Ok;
    int error = 0;            // errno of the failing call
    const char* step = "";    // which call failed: "open", "write", "fsync", ...
    // A write whose new file is already in place although a later step (the
    // directory sync that makes the rename durable) failed.
    bool replaced = false;

    bool ok() const { return status == Status::Ok; }
    // "write: No space left on device"; empty when ok.
    std::string Describe() const;
};

// Whether anything exists at `path` (following links).
bool Exists(const std::string& path);

// The file's status: NotFound when nothing is there, OpenFailed when it cannot
// be looked at (an I/O error, no right to search its directory).
Result StatFile(const std::string& path, struct stat& st, const SysCalls& sys = RealSysCalls());

// Opens a regular file read-only (never blocking on a pipe or device) and gives
// its status, for reading it in pieces; the caller closes `fd`.
Result OpenForReading(const std::string& path, int& fd, struct stat& st, const SysCalls& sys = RealSysCalls());
Result OpenForReading(const std::string& path, int& fd, std::uint64_t& size);

// Reads the whole regular file into `out` (replacing its contents). A file of
// more than `limit` bytes is not read: TooLarge, `out` empty.
Result ReadFile(const std::string& path, std::string& out, const SysCalls& sys = RealSysCalls(),
                std::uint64_t limit = std::numeric_limits<std::uint64_t>::max());

// A crash-safe replacement of one file, written in pieces: Open, Write as often
// as needed, Commit. Until Commit succeeds the old file is untouched; a failed
// step, or destruction without Commit, removes the temporary file. A commit
// also removes the temporary files that killed processes left behind.
class AtomicFile {
public:
    // `newMode`: the permission bits when the file does not exist yet.
    explicit AtomicFile(std::string path, const SysCalls& sys = RealSysCalls(), mode_t newMode = 0600);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    Result Open();
    Result Write(std::string_view bytes);
    Result Commit();
    // The file that is replaced: the path given, or the target of its link.
    const std::string& Target() const { return m_target; }

private:
    void Abandon();
    Result Give(const char* step, int error);
    Result TakeOverMode(const struct stat& old);

    std::string m_target;
    const SysCalls& m_sys;
    mode_t m_newMode;
    std::string m_temp;
    int m_fd = -1;
};

// Replaces `path` with exactly `bytes`, crash-safely (see above). If `path` is a
// symbolic link, the file it points to is replaced and the link kept.
Result WriteFileAtomic(const std::string& path, std::string_view bytes, const SysCalls& sys = RealSysCalls(),
                       mode_t newMode = 0600);

// Copies `from` to the new file `to`, which is never more readable than `from`
// (at most its owner's read and write bits).
Result CopyFile(const std::string& from, const std::string& to, const SysCalls& sys = RealSysCalls());

// The platform's "attributes set to none": when the file exists, make it writable
// by its owner and write back its access and modification times as they were.
// A missing file is left alone and is not an error.
Result ResetAttributes(const std::string& path, const SysCalls& sys = RealSysCalls());

// Creates the directory and its missing parents. Each directory created here is
// private to the user: mode 0700 exactly, whatever the umask; one that already
// exists keeps its mode.
Result MakeDirectories(const std::string& path);

// Whether the current user may create files in the directory.
bool IsWritableDirectory(const std::string& path);

// The directory part of a path ("." for a bare name).
std::string DirectoryOf(const std::string& path);

// An exclusive lock on a directory between processes that ask for it, held for
// the object's life. Saves of the same data files by several copies of the
// program take turns under it. A lock that cannot be had within a few seconds
// (or not at all, on some file systems) is given up: `Held()` is then false and
// the caller goes on unlocked rather than hang.
class DirectoryLock {
public:
    explicit DirectoryLock(const std::string& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

}  // namespace fileio
