// Loading and saving the diary and colour files through the store, on disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "diary/diaryfile.h"
#include "platform/base/fileio.h"
#include "tests/diary/diary_test_support.h"

using namespace diarytest;
using Outcome = CDiaryStore::Outcome;

namespace {

// EXPECT_EQ rather than ASSERT_EQ, because gtest's ASSERT macros cannot be used in a function that
// returns a value; on failure the caller gets the zero-filled stat and its later checks fail too.
struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st;
}

void SetTimes(const std::string& path, std::time_t atime, std::time_t mtime) {
    // The two nanosecond parts differ from each other and from zero, so a copy or rewrite that
    // keeps only whole seconds, or swaps access and modification times, fails the nanosecond
    // checks. With flags 0, utimensat follows a symbolic link.
    const struct timespec t[2] = {{atime, 123456789}, {mtime, 987654321}};
    // An ASSERT failure here returns only from SetTimes, not from the calling test, so the
    // caller's own time checks also report it.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), t, 0), 0);
}

}  // namespace

using DiaryStore = DiaryDirTest;

TEST_F(DiaryStore, MissingDiaryGivesAnEmptyListAndCreatesNoFile) {
    // A record is put in first so that the check below proves LoadDiary empties the list rather
    // than leaving it as it was.
    m_view.records.push_back(Record(1, 2, u"Fine", u"", u"", u"", u""));
    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Missing);
    EXPECT_TRUE(m_view.records.empty());
    EXPECT_EQ(m_view.rebuilds, 0);
    EXPECT_TRUE(m_view.messages.empty());
    // The directory stays empty, so a missing diary is neither created nor written back by the
    // load.
    EXPECT_TRUE(ListDir(m_dir).empty());

    EXPECT_EQ(m_store->LoadColours(), Outcome::Missing);
    EXPECT_TRUE(m_view.colourCalls.empty());
    EXPECT_TRUE(ListDir(m_dir).empty());
}

TEST_F(DiaryStore, SaveThenLoadGivesTheSameRecordsAndRewritesTheFile) {
    // The fields cover non-ASCII text, an embedded CRLF, a trailing CRLF and a character outside
    // the basic plane (a surrogate pair in UTF-16), so the round trip exercises each encoding
    // path.
    const CDiaryRecordList list{
        Record(100, 200, u"Dew", u"on Schedule", u"Ärger", u"a\r\nb", u"\U0001F600"),
        Record(300, 400, u"Mist", u"Cancellation", u"Two", u"", u"r\r\n"),
    };
    EXPECT_EQ(m_store->SaveDiary(list), Outcome::Done);
    EXPECT_EQ(Hex(ReadAll(Path("Diary.tmp"))), Hex(Encoded(list)));

    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Done);
    ASSERT_EQ(m_view.records.size(), 2u);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(m_view.records[i].SameFields(list[i]));
    // The load rebuilds the view once, and the view in turn triggers a save whose outcome it
    // records in lastSave.
    EXPECT_EQ(m_view.rebuilds, 1);
    EXPECT_EQ(m_view.lastSave, Outcome::Done);
    EXPECT_TRUE(m_view.messages.empty());
    // Only Diary.tmp is left, so no temporary or leftover file from the save remains in the
    // folder.
    EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"Diary.tmp"});
}

TEST_F(DiaryStore, UnmarkedTextLoadsAndIsWrittenBackMarked) {
    // One record as an 8-bit writer left it: Weather in UTF-8, Title in Windows-1252.
    const std::string old = Bytes("01 00 00 00  0A 00 00 00  14 00 00 00") + "\x06" + "S\xC3\xBCnny" + "\x0B" +
                            "on Schedule" + "\x04" + "Caf\xE9" + Bytes("00") + Bytes("FF FE FF 01 41 00");
    WriteAll(Path("Diary.tmp"), old);

    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Done);
    ASSERT_EQ(m_view.records.size(), 1u);
    const CDiaryRecordDlg expected = Record(10, 20, u"Sünny", u"on Schedule", u"Café", u"", u"A");
    EXPECT_TRUE(m_view.records[0].SameFields(expected));
    // The load writes the file back at once in the encoding SaveDiary uses, so the file now equals
    // a fresh encoding of the one record.
    EXPECT_EQ(Hex(ReadAll(Path("Diary.tmp"))), Hex(Encoded({expected})));
}

TEST_F(DiaryStore, ResetAttributesMakesTheFileWritableAndKeepsItsTimes) {
    const std::string path = Path("Diary.tmp");
    WriteAll(path, Encoded({}));
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const std::time_t now = std::time(nullptr);
    SetTimes(path, now - 60, now - 7200);

    // From 0444 only the owner's write bit is added (0644), and both times must survive to the
    // nanosecond.
    ASSERT_TRUE(fileio::ResetAttributes(path).ok());
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    EXPECT_EQ(st.st_atim.tv_sec, now - 60);
    EXPECT_EQ(st.st_atim.tv_nsec, 123456789);
    EXPECT_EQ(st.st_mtim.tv_sec, now - 7200);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);

    // A path that does not exist counts as success and is not created.
    EXPECT_TRUE(fileio::ResetAttributes(Path("absent")).ok());
    EXPECT_FALSE(fileio::Exists(Path("absent")));
}

TEST_F(DiaryStore, ReadOnlyDiaryBecomesWritableOnLoadAndIsRewritten) {
    const std::string path = Path("Diary.tmp");
    const CDiaryRecordList list{Record(5, 6, u"Rain", u"on Schedule", u"Hi", u"", u"")};
    WriteAll(path, Encoded(list));
    ASSERT_EQ(::chmod(path.c_str(), 0440), 0);
    const std::time_t now = std::time(nullptr);
    SetTimes(path, now - 60, now - 7200);

    // With no store attached, the load does not lead to a save, so the mode and times checked
    // below come from the load alone.
    m_view.store = nullptr;  // a window that does not save on refill: only the load touches the file
    EXPECT_EQ(m_store->LoadDiary(m_view.records), Outcome::Done);
    struct stat st = StatOf(path);
    // 0440 becomes 0640: the load adds the owner's write bit and keeps the modification time.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, now - 7200);
    EXPECT_EQ(st.st_mtim.tv_nsec, 987654321);

    // The next save rewrites it normally and keeps the (now writable) permission bits.
    m_view.records.push_back(Record(7, 8, u"Fine", u"Cancellation", u"", u"", u""));
    // The file is made read-only again before the save, so the save itself must also add the
    // owner's write bit (0400 becomes 0600).
    ASSERT_EQ(::chmod(path.c_str(), 0400), 0);
    EXPECT_EQ(m_store->SaveDiary(m_view.records), Outcome::Done);
    st = StatOf(path);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Hex(ReadAll(path)), Hex(Encoded(m_view.records)));
}

TEST_F(DiaryStore, ASaveWithRootsRightsLeavesTheFileToItsOwner) {
    // Giving the file to uid 65534 needs root; other runs skip.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root's rights to give a file to another user";
    const std::string path = Path("Diary.tmp");
    WriteAll(path, Encoded({}));
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_EQ(m_store->SaveDiary({Record(1, 2, u"Fine", u"", u"", u"", u"")}), Outcome::Done);
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // Owner, group and mode all stay as they were, even though the save ran as root.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(DiaryStore, SaveThroughASymbolicLinkReplacesTheTarget) {
    ASSERT_EQ(::mkdir(Path("real").c_str(), 0700), 0);
    WriteAll(Path("real/Diary.tmp"), Encoded({}));
    // A relative link target is resolved from the link's own folder, so the link in the data
    // folder points to real/Diary.tmp beside it.
    ASSERT_EQ(::symlink("real/Diary.tmp", Path("Diary.tmp").c_str()), 0);
    const CDiaryRecordList list{Record(1, 2, u"Fine", u"", u"", u"", u"")};
    EXPECT_EQ(m_store->SaveDiary(list), Outcome::Done);
    struct stat st;
    // lstat does not follow the link, so this proves the link itself was not replaced by a regular
    // file.
    ASSERT_EQ(::lstat(Path("Diary.tmp").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(Hex(ReadAll(Path("real/Diary.tmp"))), Hex(Encoded(list)));
}

TEST_F(DiaryStore, DefaultColoursAreWrittenAsTheDocumentedSixteenBytes) {
    EXPECT_EQ(m_store->SaveColours(), Outcome::Done);
    EXPECT_EQ(Hex(ReadAll(Path("DiaryColor.tmp"))), "FF FF FF 00 FF FF FF 00 FF FF FF 00 C8 C8 C8 00");
}

TEST_F(DiaryStore, ColourFileIsAppliedInOrderAndOnlyItsFirstSixteenBytesCount) {
    // 20 bytes: the last four are never read, and the file is written back as 16.
    WriteAll(Path("DiaryColor.tmp"), Bytes("FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00 11 22 33 44"));
    EXPECT_EQ(m_store->LoadColours(), Outcome::Done);
    // Each four-byte group becomes one call, in file order, with its slot index; for example the
    // second group FF 00 00 00 gives slot 1 the colour RGB(255, 0, 0).
    const std::vector<std::pair<int, COLORREF>> calls{
        {0, RGB(255, 255, 255)}, {1, RGB(255, 0, 0)}, {2, RGB(0, 255, 0)}, {3, RGB(200, 200, 200)}};
    EXPECT_EQ(m_view.colourCalls, calls);
    EXPECT_TRUE(m_view.messages.empty());
    EXPECT_EQ(m_store->SaveColours(), Outcome::Done);
    EXPECT_EQ(Hex(ReadAll(Path("DiaryColor.tmp"))), "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00");
}

// A run that changed no colour leaves a whole colour file alone; everywhere
// else the end of the run writes the colours as before.
TEST_F(DiaryStore, TheEndOfARunWritesTheColoursUnlessAWholeFileHoldsThemAlready) {
    const std::string sixteen = "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00";
    // It is the same as sixteen except for the last group, which holds the value case "a colour
    // changed" writes into slot 3.
    const std::string red = "FF FF FF 00 FF 00 00 00 00 FF 00 00 FF 00 00 00";
    struct Case {
        const char* name;
        const char* atStart;   // the file's bytes, or null for none
        std::function<void(FakeView&, const std::string& path)> during;
        Outcome outcome;
        std::string atEnd;
        bool told = false;   // of the version found, kept beside the file
    } cases[] = {
        {"no file, nothing changed", nullptr, [](FakeView&, const std::string&) {}, Outcome::Done,
         "FF FF FF 00 FF FF FF 00 FF FF FF 00 C8 C8 C8 00"},
        {"16 bytes, nothing changed", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00",
         [](FakeView&, const std::string&) {}, Outcome::Unchanged, sixteen},
        {"16 bytes, changed and changed back", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00",
         [](FakeView& v, const std::string&) {
             v.colours[3] = RGB(1, 2, 3);
             // Setting slot 3 back to its loaded value gives Unchanged below, so the store
             // compares values with what it loaded, not whether any assignment happened.
             v.colours[3] = RGB(200, 200, 200);
         },
         Outcome::Unchanged, sixteen},
        {"16 bytes, a colour changed", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00",
         [](FakeView& v, const std::string&) { v.colours[3] = RGB(255, 0, 0); }, Outcome::Done, red},
        {"16 bytes, removed during the run", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00",
         [](FakeView&, const std::string& path) { std::remove(path.c_str()); }, Outcome::Done, sixteen},
        {"16 bytes, cut short during the run", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00",
         [](FakeView&, const std::string& path) { WriteAll(path, Bytes("FF FF")); }, Outcome::Done, sixteen, true},
        {"20 bytes, nothing changed", "FF FF FF 00 FF 00 00 00 00 FF 00 00 C8 C8 C8 00 11 22 33 44",
         [](FakeView&, const std::string&) {}, Outcome::Done, sixteen},
    };
    // Cases: no file and a removed or cut-short file are all written out whole; an intact 16-byte
    // file is left alone unless a value differs; a 20-byte file is always rewritten as 16 bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so each one first removes the file the previous case left.
        std::remove(Path("DiaryColor.tmp").c_str());
        if (c.atStart) WriteAll(Path("DiaryColor.tmp"), Bytes(c.atStart));
        // A new view and store for each case keep one case's loaded colours and messages out of
        // the next.
        FakeView view;
        CDiaryStore store(FromUtf8(m_dir), view);
        // The load must come first: SaveColours decides against what this load found.
        store.LoadColours();
        c.during(view, Path("DiaryColor.tmp"));
        EXPECT_EQ(store.SaveColours(), c.outcome);
        EXPECT_EQ(Hex(ReadAll(Path("DiaryColor.tmp"))), c.atEnd);
        EXPECT_EQ(view.messages.size(), c.told ? 1u : 0u);
    }
}

TEST_F(DiaryStore, ShortColourFileAppliesTheWholeValuesAndSaysSoOnce) {
    const std::string full = Bytes("01 02 03 00 04 05 06 00 07 08 09 00 0A 0B 0C 00");
    // Every length from 0 to 15 bytes is short of one whole file, so each must give Damaged.
    for (size_t size = 0; size < 16; ++size) {
        SCOPED_TRACE(size);
        FakeView view;
        CDiaryStore store(FromUtf8(m_dir), view);
        WriteAll(Path("DiaryColor.tmp"), full.substr(0, size));
        EXPECT_EQ(store.LoadColours(), Outcome::Damaged);
        // Only whole four-byte groups are applied: size 7 gives one call, and size 3 gives none.
        ASSERT_EQ(view.colourCalls.size(), size / 4);
        // The values step by 3 per byte: group 0 is bytes 01 02 03, so 0x00030201 (RGB(1, 2, 3));
        // group 1 is 0x00060504 (RGB(4, 5, 6)).
        for (size_t i = 0; i < size / 4; ++i) EXPECT_EQ(view.colourCalls[i].second, COLORREF(0x00030201 + 0x030303 * i));
        // Slots past the last whole group keep their default colours.
        for (size_t i = size / 4; i < 4; ++i) EXPECT_EQ(view.colours[i], kDefaultStateColours[i]);
        ASSERT_EQ(view.messages.size(), 1u);
        // The single message names the colour file, whatever the length.
        EXPECT_NE(ToUtf8(view.messages[0]).find("DiaryColor.tmp"), std::string::npos);
        // The end of the run writes a sound file again.
        EXPECT_EQ(store.SaveColours(), Outcome::Done);
        EXPECT_EQ(ReadAll(Path("DiaryColor.tmp")).size(), 16u);
    }
}
