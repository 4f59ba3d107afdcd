/*
 * Loads and saves the diary file and the colour file on behalf of a view that shows messages,
 * holds the four state pickers and rebuilds its rows. Each file has a DataFile: a Seen snapshot
 * (device, inode, size, modification time) taken at each read and each successful write, and a
 * holdSaves flag set when the file could not be read or a damaged diary could not be copied. Every
 * save goes through WriteDataFile, which holds a directory lock while ReplaceFile checks that the
 * file can be written, keeps another copy's version when the snapshot no longer matches, writes a
 * fresh file through AtomicFile and commits it. Problems are told through TellOnce, which
 * remembers kind and path in m_told until a successful save of that file clears them; messages
 * raised during a save are queued and shown after the lock is released.
 */
#include "diary/diarystore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

#include "diary/archive.h"
#include "diary/colourfile.h"
#include "diary/diaryfile.h"
#include "platform/base/timefmt.h"

namespace {

const char16_t* const kCaption = u"Diary";

// Kinds of problem a save can meet; each is told once until a save succeeds.
const char* const kCannotWrite = "cannot write";
const char* const kSaveFailed = "save failed";
const char* const kNotDurable = "not durable";
const char* const kAttributes = "attributes";
// kOtherCopy is not in the list WriteDataFile erases after a successful save, so this message is
// told at most once per path for the whole run.
const char* const kOtherCopy = "other copy";
const char* const kOtherNotKept = "other copy not kept";

// Starts with a space because it is appended after a sentence that already ends with a full stop.
const char* const kNotSavedThisRun =
    " Changes are not saved during this run, so the file stays as it is.";

// Local time, zero-padded to four digits for the year and two for each other field, so month 6
// becomes "06". This gives the 15-character "YYYYMMDD-HHMMSS" stem used in kept-copy names.
std::string StampOf(std::int64_t seconds) {
    const CivilTime t = ToLocalCivil(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace

// Records the file's identity and its size and modification time to the nanosecond, and marks it
// Present.
void CDiaryStore::Seen::Remember(const struct stat& st) {
    state = State::Present;
    dev = st.st_dev;
    ino = st.st_ino;
    size = st.st_size;
    mtimeSec = st.st_mtim.tv_sec;
    mtimeNsec = st.st_mtim.tv_nsec;
}

// A rename over the file changes the inode, and a write in place changes the size or the time. A
// snapshot that is not Present never matches, so a file seen as Absent that now exists counts as
// another copy's version.
bool CDiaryStore::Seen::SameAs(const struct stat& st) const {
    return state == State::Present && dev == st.st_dev && ino == st.st_ino && size == st.st_size &&
           mtimeSec == st.st_mtim.tv_sec && mtimeNsec == st.st_mtim.tv_nsec;
}

// By default the real system calls and the wall clock are used; tests replace both through
// SetSysCalls and SetClock.
CDiaryStore::CDiaryStore(CString dataDir, IDiaryView& view)
    : m_dataDir(std::move(dataDir)),
      m_view(view),
      m_sys(&fileio::RealSysCalls()),
      m_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }) {}

// m_dataDir is joined to the file name directly, so it must end with a separator or be empty. The
// result is converted to UTF-8 for the system calls.
std::string CDiaryStore::DiaryPath() const { return ToUtf8(m_dataDir + kDiaryFile); }
std::string CDiaryStore::ColourPath() const { return ToUtf8(m_dataDir + kColourFile); }

// m_holdMessages is set only inside WriteDataFile. While it is set, text is queued in order for
// WriteDataFile to show once the lock is released and the writer thread has finished.
void CDiaryStore::Tell(const std::string& text) {
    if (m_holdMessages) m_heldMessages.push_back(text);
    else m_view.ShowMessage(FromUtf8(text), kCaption);
}

// std::set::insert reports false for a key already present. A repeat of the same kind of problem
// on the same path therefore stays silent until WriteDataFile erases the key.
void CDiaryStore::TellOnce(const char* kind, const std::string& path, const std::string& text) {
    if (m_told.insert(std::string(kind) + '\n' + path).second) Tell(text);
}

// holdSaves is never cleared by this class, so from now on WriteDataFile returns Skipped for this
// file for the rest of the run.
void CDiaryStore::HoldBack(DataFile& file, const std::string& path, const std::string& why) {
    file.holdSaves = true;
    Tell("Cannot read \"" + path + "\" (" + why + ")." + kNotSavedThisRun);
}

// NotFound marks the file Absent and leaves saves allowed; a later save that finds a file there
// then treats it as another copy's version.
CDiaryStore::ReadOutcome CDiaryStore::PrepareForReading(const std::string& path, DataFile& file) {
    struct stat st;
    const fileio::Result found = fileio::StatFile(path, st, *m_sys);
    if (found.status == fileio::Status::NotFound) {
        file.seen.state = Seen::State::Absent;
        return ReadOutcome::Missing;
    }
    if (!found.ok()) {
        // Something is there that cannot be looked at: never take it for missing.
        HoldBack(file, path, found.Describe());
        return ReadOutcome::Failed;
    }
    // A file whose attributes cannot be reset is not read either, and its saves are held back in
    // the same way as an unreadable one.
    if (fileio::Result r = fileio::ResetAttributes(path, *m_sys); !r.ok()) {
        file.holdSaves = true;
        Tell("Cannot make \"" + path + "\" writable (" + r.Describe() + "). It was not read." + kNotSavedThisRun);
        return ReadOutcome::Failed;
    }
    return ReadOutcome::Ready;
}

// Tries the stem itself, then stem-2, stem-3 and so on. If the stem and "-2" both exist, the stem
// with "-3" is returned.
std::string CDiaryStore::FreeName(const std::string& stem) const {
    std::string name = stem;
    for (int i = 2; fileio::Exists(name); ++i) name = stem + "-" + std::to_string(i);
    return name;
}

// Returns true when the replacement may go ahead. That happens when the file was never looked at,
// when it is gone now, or when it still matches the snapshot. Otherwise the current file is copied
// aside first.
bool CDiaryStore::KeepOtherVersion(const std::string& path, DataFile& file) {
    if (file.seen.state == Seen::State::Unknown) return true;  // nothing read or written yet: nothing to compare
    struct stat st;
    const fileio::Result now = fileio::StatFile(path, st, *m_sys);
    if (now.status == fileio::Status::NotFound) return true;  // removed meanwhile: nothing to keep
    if (now.ok() && file.seen.SameAs(st)) return true;
    // For a diary path this gives "Diary.tmp.other-" followed by the stamp, or that name with "-2"
    // and so on when it is taken.
    const std::string copy = FreeName(path + ".other-" + StampOf(m_now()));
    // When the stat failed for a reason other than NotFound, r already carries that error, so no
    // copy is tried and the save is refused.
    fileio::Result r = now;
    if (r.ok()) r = fileio::CopyFile(path, copy, *m_sys);
    if (!r.ok()) {
        TellOnce(kOtherNotKept, path,
                 "\"" + path + "\" was changed by another copy of the program, and its version could not be kept (" +
                     r.Describe() + "), so it is not replaced. This window's changes are not saved.");
        return false;
    }
    // Only the latest kept copy is remembered here; earlier ones stay on disk under their own
    // names.
    m_otherVersion = copy;
    TellOnce(kOtherCopy, path,
             "\"" + path + "\" was changed by another copy of the program since this one read it. That version is "
             "kept as \"" + copy + "\", and this window's version is saved. Further versions of the other copy are "
             "kept beside it in the same way.");
    return true;
}

// Returns Skipped, Failed or Done. The snapshot and the told kinds are updated only after a Done.
CDiaryStore::Outcome CDiaryStore::WriteDataFile(const std::string& path, DataFile& file, const Producer& produce,
                                                const std::function<void()>& meanwhile) {
    if (file.holdSaves) {
        // meanwhile still runs when saves are held back, so the caller's work happens in every
        // case.
        if (meanwhile) meanwhile();
        return Outcome::Skipped;
    }
    Outcome outcome;
    // The look at the file, the kept version and the rename form one step
    // among the copies of the program. Messages wait until the lock is given
    // back (and the other thread is done): a message box must not hold up the
    // other copies' saves.
    const auto replace = [&] {
        // The lock lives only inside the lambda, so it is released when ReplaceFile returns,
        // before any queued message is shown.
        const fileio::DirectoryLock lock(fileio::DirectoryOf(path));
        outcome = ReplaceFile(path, file, produce);
    };
    // Set before the writer thread starts, so every message that thread raises is queued rather
    // than shown from it.
    m_holdMessages = true;
    if (!meanwhile) {
        replace();
    } else {
        std::thread writer;
        try {
            writer = std::thread(replace);
        } catch (const std::system_error&) {
            // std::thread throws std::system_error when no thread can be started. The save then
            // runs to completion before meanwhile, and writer stays not joinable.
            replace();   // no thread to be had: one after the other
        }
        meanwhile();
        // The join comes before outcome is read, because the writer thread sets it.
        if (writer.joinable()) writer.join();
    }
    m_holdMessages = false;
    // std::exchange empties the queue before the texts are told. m_holdMessages is already false,
    // so Tell shows each one at once.
    for (const std::string& text : std::exchange(m_heldMessages, {})) Tell(text);
    if (outcome == Outcome::Done) {
        struct stat st;
        // Without a look at the new file, the next save cannot tell another copy's
        // version from this one's: it does not try.
        if (fileio::StatFile(path, st, *m_sys).ok()) file.seen.Remember(st);
        else file.seen.state = Seen::State::Unknown;
        // After a success these kinds may be told again the next time they occur.
        for (const char* kind : {kCannotWrite, kSaveFailed, kNotDurable, kAttributes, kOtherNotKept})
            m_told.erase(std::string(kind) + '\n' + path);
    }
    return outcome;
}

CDiaryStore::Outcome CDiaryStore::ReplaceFile(const std::string& path, DataFile& file, const Producer& produce) {
    // Appended to every message about a save that did not reach the disk.
    const std::string notSaved = " The change is kept in this window but is not on disk yet.";
    if (fileio::Result r = fileio::ResetAttributes(path, *m_sys); !r.ok()) {
        TellOnce(kAttributes, path, "Cannot make \"" + path + "\" writable (" + r.Describe() + "). It was not saved." +
                                        notSaved);
        return Outcome::Failed;
    }
    // A file this user may not write is not replaced behind its back, even where
    // the directory would allow the rename.
    const int probe = m_sys->open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (probe < 0 && errno != ENOENT) {
        TellOnce(kCannotWrite, path,
                 "Cannot save \"" + path + "\": the file cannot be written (" + ErrorText(errno) + ")." + notSaved);
        return Outcome::Failed;
    }
    if (probe >= 0) m_sys->close(probe);
    // This runs after the writability check and inside the directory lock, so no other copy's save
    // can fall between this look and the rename.
    if (!KeepOtherVersion(path, file)) return Outcome::Failed;

    fileio::AtomicFile out(path, *m_sys);
    fileio::Result r = out.Open();
    // These two statuses mean the new file could not even be created, so nothing on disk was
    // touched.
    if (r.status == fileio::Status::NotFound || r.status == fileio::Status::OpenFailed) {
        TellOnce(kCannotWrite, path,
                 "Cannot save \"" + path + "\": no new file can be made in its folder (" + r.Describe() + ")." +
                     notSaved + " The file on disk is as it was before.");
        return Outcome::Failed;
    }
    // Each step runs only while the previous one succeeded, so r ends up holding the first
    // failure.
    if (r.ok()) r = produce(out);
    if (r.ok()) r = out.Commit();
    // replaced with a failing status means the new file already took the old one's place. The save
    // therefore counts as Done and the snapshot is taken.
    if (r.replaced) {
        TellOnce(kNotDurable, path,
                 "\"" + path + "\" was saved, but the system could not confirm that the save is safely on disk (" +
                     r.Describe() + "). If the computer stops before the disk catches up, the previous version may "
                     "come back.");
        return Outcome::Done;
    }
    if (!r.ok()) {
        TellOnce(kSaveFailed, path,
                 "Cannot save \"" + path + "\" (" + r.Describe() + "). The file on disk is as it was before." +
                     notSaved);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// On failure m_damagedCopy stays as LoadDiary cleared it, that is empty.
bool CDiaryStore::KeepDamagedCopy(const std::string& path) {
    const std::string copy = FreeName(path + ".damaged-" + StampOf(m_now()));
    if (!fileio::CopyFile(path, copy, *m_sys).ok()) return false;
    m_damagedCopy = copy;
    return true;
}

CDiaryStore::Outcome CDiaryStore::LoadDiary(CDiaryRecordList& records) {
    // Cleared first, so a missing or unreadable file leaves an empty list. Only a read failure
    // part-way through keeps the records read so far.
    records.clear();
    m_damagedCopy.clear();
    const std::string path = DiaryPath();
    switch (PrepareForReading(path, m_diary)) {
    case ReadOutcome::Missing: return Outcome::Missing;
    case ReadOutcome::Failed: return Outcome::Failed;
    case ReadOutcome::Ready: break;
    }
    int fd = -1;
    struct stat st;
    const fileio::Result opened = fileio::OpenForReading(path, fd, st, *m_sys);
    // The file can vanish between the stat in PrepareForReading and this open.
    if (opened.status == fileio::Status::NotFound) {
        m_diary.seen.state = Seen::State::Absent;
        return Outcome::Missing;
    }
    if (!opened.ok()) {
        HoldBack(m_diary, path, opened.Describe());
        return Outcome::Failed;
    }
    // Read through a buffer: a big diary is never in memory twice.
    CArchive ar(fd, static_cast<std::uint64_t>(st.st_size), m_sys->read);
    const DiaryDecodeReport report = DecodeDiary(ar, records);
    m_sys->close(fd);  // read-only: a failing close loses nothing
    // The snapshot comes from the open and is taken even for a damaged or short read, since
    // loading does not change the file.
    m_diary.seen.Remember(st);

    // A read failure is kept apart from damage: the partial records are shown but saves are held
    // back. For 3 records read the message ends "3 records were read and are shown".
    if (ar.GetError() == CArchive::Error::ReadFailed) {
        // The disk failed us (or the file shrank under us): the bytes may be
        // sound, so no damaged copy is made and nothing replaces the file.
        HoldBack(m_diary, path,
                 (ar.ReadErrno() ? "read: " + ErrorText(ar.ReadErrno()) : std::string("the file ended early")) +
                     "; " + std::to_string(records.size()) + (records.size() == 1 ? " record was" : " records were") +
                     " read and are shown");
        m_view.RebuildRows();
        return Outcome::Failed;
    }
    if (report.damaged) {
        std::string text = "The diary file \"" + path + "\" is damaged: " + report.reason + " (at byte " +
                           std::to_string(report.offset) + "). " + std::to_string(report.recordsRead) +
                           (report.recordsRead == 1 ? " record was" : " records were") + " read intact.\n\n";
        // With the copy kept, saves stay allowed, so the next save rewrites the file with only the
        // intact records.
        if (KeepDamagedCopy(path)) {
            text += "The damaged file is kept as \"" + m_damagedCopy +
                    "\"; the diary is saved again with the records read.";
        } else {
            m_diary.holdSaves = true;
            text += "No copy of the damaged file could be made, so the diary will not be saved "
                    "during this run and the file stays as it is.";
        }
        Tell(text);
    }
    // Missing returns, and Failed returns before any record is decoded, both skip RebuildRows.
    m_view.RebuildRows();
    return report.damaged ? Outcome::Damaged : Outcome::Done;
}

CDiaryStore::Outcome CDiaryStore::SaveDiary(const CDiaryRecordList& records) {
    return SaveDiaryWhile(records, nullptr);
}

CDiaryStore::Outcome CDiaryStore::SaveDiaryWhile(const CDiaryRecordList& records,
                                                 const std::function<void()>& meanwhile) {
    const auto produce = [&](fileio::AtomicFile& file) {
        // Written through a buffer: a big diary is never in memory twice.
        fileio::Result written;
        // The callback keeps the last Write result and returns false on failure, which stops the
        // archive from writing further.
        CArchive ar([&](std::string_view bytes) { return (written = file.Write(bytes)).ok(); });
        // A clean encode returns the ok write result. A write failure returns that error. Only an
        // encode failure with every write ok is reported as an overflow.
        if (EncodeDiary(records, ar) || !written.ok()) return written;
        return fileio::Result{fileio::Status::IoFailed, EOVERFLOW, "a text too long for the diary file"};
    };
    return WriteDataFile(DiaryPath(), m_diary, produce, meanwhile);
}

// One colour per state, read back from the view's pickers.
StateColours CDiaryStore::ViewColours() const {
    StateColours colours{};
    for (int i = 0; i < kStateCount; ++i) colours[size_t(i)] = m_view.GetStateColour(i);
    return colours;
}

CDiaryStore::Outcome CDiaryStore::LoadColours() {
    const std::string path = ColourPath();
    m_coloursAtStart.reset();
    switch (PrepareForReading(path, m_colours)) {
    // For a missing file the baseline is the colours the view holds now, so SaveColours writes
    // them only if the file is still missing then.
    case ReadOutcome::Missing: m_coloursAtStart = ViewColours(); return Outcome::Missing;
    case ReadOutcome::Failed: return Outcome::Failed;
    case ReadOutcome::Ready: break;
    }
    std::string bytes;
    int fd = -1;
    struct stat st;
    fileio::Result r = fileio::OpenForReading(path, fd, st, *m_sys);
    if (r.status == fileio::Status::NotFound) {
        m_colours.seen.state = Seen::State::Absent;
        m_coloursAtStart = ViewColours();
        return Outcome::Missing;
    }
    if (r.ok()) {
        // Bytes after the sixteenth are never read.
        bytes.resize(kColourFileBytes);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = m_sys->read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = fileio::Result{fileio::Status::IoFailed, errno, "read"};
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
        m_sys->close(fd);
    }
    if (!r.ok()) {
        HoldBack(m_colours, path, r.Describe());
        return Outcome::Failed;
    }
    m_colours.seen.Remember(st);
    StateColours colours{};
    const int count = DecodeColours(bytes, colours);
    // Only the count of colours DecodeColours reports is applied; the remaining pickers keep their
    // defaults.
    for (int i = 0; i < count; ++i) m_view.SetStateColour(i, colours[i]);
    // A longer file is written back as its 16 bytes at the end, whatever changed.
    if (count == kStateCount && st.st_size == off_t(kColourFileBytes)) m_coloursAtStart = colours;
    if (count == kStateCount) return Outcome::Done;
    Tell("The colour file \"" + path + "\" is damaged: it holds " + std::to_string(st.st_size) +
         " of 16 bytes. " + std::to_string(count) + " of the 4 state colours " + (count == 1 ? "was" : "were") +
         " read; the others keep their defaults. The file is written afresh when the diary closes.");
    return Outcome::Damaged;
}

CDiaryStore::Outcome CDiaryStore::SaveColours() {
    const StateColours colours = ViewColours();
    // An empty optional never equals the colours, so without a baseline the file is always
    // written.
    if (m_coloursAtStart == colours) {
        // No colour changed in this run. A whole colour file there holds them
        // already, or another copy's newer choice, which a save of colours
        // nobody chose here would put back. A missing one is written.
        struct stat st;
        // Only a regular file of exactly 16 bytes counts as whole. Any other file is rewritten.
        if (fileio::StatFile(ColourPath(), st, *m_sys).ok() && S_ISREG(st.st_mode) &&
            st.st_size == off_t(kColourFileBytes))
            return Outcome::Unchanged;
    }
    return WriteDataFile(ColourPath(), m_colours,
                         [&](fileio::AtomicFile& file) { return file.Write(EncodeColours(colours)); });
}
