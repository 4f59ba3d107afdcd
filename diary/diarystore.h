// Loading and saving the diary file and the colour file, for the diary window
// that owns the record list and the pickers.
//
// Call flow: set-up → LoadColours → (SetStateColour ×4) → LoadDiary → RebuildRows
// → SaveDiary; every change → RebuildRows → SaveDiary; destroy → SaveColours.
//
// Saves are crash-safe (a new file renamed over the old one). Nothing the user
// wrote is lost without a word:
// - A damaged diary file keeps the records read whole; a copy of it is kept
//   beside it before the first save may replace it, and the user is told once.
//   If that copy cannot be made, saves are held back for the rest of the run.
// - A file that is there but cannot be read is never replaced by what this copy
//   holds: its saves are held back for the run, and the user is told.
// - A save that cannot be made is told, once per kind of problem until a save
//   of that file succeeds again; the change stays in memory.
// - Another copy of the program on the same files (the automation server starts
//   one per client) may have saved since this copy last read or wrote a file.
//   Before replacing it, that version is kept beside it as
//   "Diary.tmp.other-YYYYMMDD-HHMMSS" and the user is told, so the records of
//   both copies survive. Saves of the copies take turns under a lock on the
//   data directory, so no save slips in between the look and the rename.
// - A copy that changed no colour leaves a colour file that is there alone at
//   its end: it already holds these colours, or another copy's newer choice.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "diary/colourfile.h"
#include "diary/diaryrecorddlg.h"
#include "diary/diaryview.h"
#include "platform/base/fileio.h"

class CDiaryStore {
public:
    enum class Outcome {
        Done,
        Missing,   // no file: nothing read, nothing created
        Skipped,   // nothing done: saves are held back (the user was told why when they were)
        Damaged,   // loading: read in part, the user was told
        Failed,    // the user was told (once); nothing was changed on disk
        Unchanged, // colours: none changed in this run and the file is there, so it is left alone
    };

    static constexpr const char16_t* kDiaryFile = u"Diary.tmp";
    static constexpr const char16_t* kColourFile = u"DiaryColor.tmp";

    // `dataDir` ends with '/' or is empty (the current directory).
    CDiaryStore(CString dataDir, IDiaryView& view);

    Outcome LoadDiary(CDiaryRecordList& records);
    Outcome SaveDiary(const CDiaryRecordList& records);
    // SaveDiary on a second thread while `meanwhile` runs on this one; returns
    // when both are done. The list must not change meanwhile; messages about
    // the save are told afterwards, on this thread.
    Outcome SaveDiaryWhile(const CDiaryRecordList& records, const std::function<void()>& meanwhile);
    Outcome LoadColours();
    Outcome SaveColours();

    std::string DiaryPath() const;
    std::string ColourPath() const;
    // The copy of the damaged diary file the last load kept; empty when none.
    const std::string& DamagedCopyPath() const { return m_damagedCopy; }
    // Where the last save kept another copy's version of a file; empty when none.
    const std::string& OtherVersionPath() const { return m_otherVersion; }
    bool SavesHeldBack() const { return m_diary.holdSaves; }
    bool ColourSavesHeldBack() const { return m_colours.holdSaves; }

    // For tests: the system calls of loads and saves, and the clock that names
    // kept copies.
    void SetSysCalls(const fileio::SysCalls& sys) { m_sys = &sys; }
    void SetClock(std::function<std::int64_t()> now) { m_now = std::move(now); }

private:
    // What this copy knows of one data file on disk.
    struct Seen {
        enum class State { Unknown, Absent, Present } state = State::Unknown;
        dev_t dev = 0;
        ino_t ino = 0;
        off_t size = 0;
        std::int64_t mtimeSec = 0, mtimeNsec = 0;
        void Remember(const struct stat& st);
        bool SameAs(const struct stat& st) const;
    };
    struct DataFile {
        Seen seen;
        bool holdSaves = false;
    };

    enum class ReadOutcome { Ready, Missing, Failed };
    // Whether the file is there, with its attributes reset; Failed has held the
    // file's saves back and told the user.
    ReadOutcome PrepareForReading(const std::string& path, DataFile& file);
    void HoldBack(DataFile& file, const std::string& path, const std::string& why);
    // Writes the bytes `produce` gives through a crash-safe replacement of `path`.
    using Producer = std::function<fileio::Result(fileio::AtomicFile& file)>;
    // `meanwhile`, when given, runs on this thread while another writes.
    Outcome WriteDataFile(const std::string& path, DataFile& file, const Producer& produce,
                          const std::function<void()>& meanwhile = nullptr);
    Outcome ReplaceFile(const std::string& path, DataFile& file, const Producer& produce);
    // Keeps the version another copy saved; false when it changed and could not be kept.
    bool KeepOtherVersion(const std::string& path, DataFile& file);
    std::string FreeName(const std::string& stem) const;
    bool KeepDamagedCopy(const std::string& path);
    void Tell(const std::string& text);
    // Tells `text` unless this kind of problem with `path` was told already.
    void TellOnce(const char* kind, const std::string& path, const std::string& text);

    StateColours ViewColours() const;

    CString m_dataDir;
    IDiaryView& m_view;
    const fileio::SysCalls* m_sys;
    std::function<std::int64_t()> m_now;
    std::string m_damagedCopy;
    std::string m_otherVersion;
    DataFile m_diary;
    DataFile m_colours;
    // The colours at the start of the run when the colour file then was missing
    // or held exactly them; a save of the same colours is left out.
    std::optional<StateColours> m_coloursAtStart;
    std::set<std::string> m_told;
    bool m_holdMessages = false;
    std::vector<std::string> m_heldMessages;
};
