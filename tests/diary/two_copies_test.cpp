// Two copies of the program on one data directory (the automation server
// starts one per client), each with its own store, changing records in turn.
// Whatever the order, no version either copy saved is lost: a version the other
// copy would replace unseen is kept beside the diary, and each copy says so once.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>

#include "diary/diaryfile.h"
#include "tests/diary/diary_test_support.h"

using namespace diarytest;
using Outcome = CDiaryStore::Outcome;

namespace {

// A window whose message box is up while the other copy wants to save: the
// save must not be waiting for the one that is telling.
class LockCheckingView : public FakeView {
public:
    void ShowMessage(const CString& text, const CString& caption) override {
        FakeView::ShowMessage(text, caption);
        const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        lockFreeWhileTelling &= fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0) ::close(fd);
    }
    std::string dir;
    bool lockFreeWhileTelling = true;
};

struct Copy {
    LockCheckingView view;
    std::unique_ptr<CDiaryStore> store;
};

// Every file of the directory whose name starts with `prefix`, by content.
std::multiset<std::string> Versions(const std::string& dir, const std::string& prefix) {
    std::multiset<std::string> out;
    for (const std::string& name : ListDir(dir))
        if (name.rfind(prefix, 0) == 0) out.insert(ReadAll(dir + name));
    return out;
}

}  // namespace

using TwoCopies = DiaryDirTest;

TEST_F(TwoCopies, ChangingRecordsInTurnLosesNoVersionEitherSaved) {
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        for (const std::string& name : ListDir(m_dir)) std::remove(Path(name).c_str());
        WriteAll(Path("Diary.tmp"), Encoded({Record(1, 2, u"Rain", u"on Schedule", u"seed", u"", u"")}));
        Copy copies[2];
        for (Copy& c : copies) {
            c.store = std::make_unique<CDiaryStore>(FromUtf8(m_dir), c.view);
            c.view.store = c.store.get();
            ASSERT_EQ(c.store->LoadDiary(c.view.records), Outcome::Done);
        }
        std::mt19937 rng(seed);
        std::set<std::u16string> added;
        int lastWriter = -1;
        for (int turn = 0; turn < 40; ++turn) {
            const int who = int(rng() % 2);
            Copy& c = copies[who];
            const std::string before = ReadAll(Path("Diary.tmp"));
            const unsigned action = rng() % 3;
            if (action == 0 || c.view.records.empty()) {
                const std::u16string title = FromUtf8((who ? "B" : "A") + std::to_string(turn));
                c.view.records.push_back(Record(turn, turn + 1, u"Fine", u"on Schedule", title, u"", u""));
                added.insert(title);
            } else if (action == 1) {
                c.view.records[rng() % c.view.records.size()].m_strContent += u"+";
            } else {
                c.view.records.erase(c.view.records.begin() + long(rng() % c.view.records.size()));
            }
            c.view.RebuildRows();  // the window's refill, which saves
            ASSERT_EQ(c.view.lastSave, Outcome::Done);
            EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded(c.view.records));
            // The other copy's version, replaced here, survives beside the diary.
            if (lastWriter >= 0 && lastWriter != who) {
                EXPECT_GE(Versions(m_dir, "Diary.tmp.other-").count(before), 1u)
                    << "turn " << turn << ": the version of copy " << lastWriter << " is lost";
            }
            lastWriter = who;
        }
        // Every record either copy added is in a file, unless a copy deleted it from its own list.
        std::set<std::u16string> onDisk;
        for (const std::string& bytes : Versions(m_dir, "Diary.tmp")) {
            CDiaryRecordList list;
            EXPECT_FALSE(DecodeDiary(bytes, list).damaged);
            for (const CDiaryRecordDlg& r : list) onDisk.insert(r.m_strTitle);
        }
        for (const std::u16string& title : added) {
            bool deletedByItsCopy = true;
            for (const Copy& c : copies)
                for (const CDiaryRecordDlg& r : c.view.records) deletedByItsCopy &= r.m_strTitle != title;
            if (!deletedByItsCopy) {
                EXPECT_TRUE(onDisk.count(title)) << ToUtf8(title) << " is lost";
            }
        }
        for (const Copy& c : copies) EXPECT_LE(c.view.messages.size(), 1u) << "told more than once";
    }
}

TEST_F(TwoCopies, AVersionOfTheOtherCopyIsKeptAndToldOnce) {
    Copy a, b;
    for (Copy* c : {&a, &b}) {
        c->view.dir = m_dir;
        c->store = std::make_unique<CDiaryStore>(FromUtf8(m_dir), c->view);
        c->store->SetClock([] { return std::int64_t(1086082200); });
        c->view.store = c->store.get();
        EXPECT_EQ(c->store->LoadDiary(c->view.records), Outcome::Missing);
        EXPECT_EQ(c->store->LoadColours(), Outcome::Missing);
    }
    a.view.records.push_back(Record(1, 2, u"Rain", u"on Schedule", u"from A", u"", u""));
    a.view.RebuildRows();
    const std::string aBytes = ReadAll(Path("Diary.tmp"));
    b.view.records.push_back(Record(3, 4, u"Snow", u"Cancellation", u"from B", u"", u""));
    b.view.RebuildRows();
    EXPECT_TRUE(a.view.messages.empty());
    ASSERT_EQ(b.view.messages.size(), 1u);
    const std::string kept = b.store->OtherVersionPath();
    EXPECT_NE(ToUtf8(b.view.messages[0]).find(kept), std::string::npos);
    EXPECT_EQ(ReadAll(kept), aBytes);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), Encoded(b.view.records));

    // A save after its own needs no copy: only the other's saves count.
    b.view.RebuildRows();
    EXPECT_EQ(ListDir(m_dir).size(), 2u);

    // The colour file follows the same rule.
    a.view.colours[1] = RGB(255, 0, 0);
    EXPECT_EQ(a.store->SaveColours(), Outcome::Done);
    const std::string aColours = ReadAll(Path("DiaryColor.tmp"));
    b.view.colours[2] = RGB(0, 255, 0);
    EXPECT_EQ(b.store->SaveColours(), Outcome::Done);
    EXPECT_EQ(Versions(m_dir, "DiaryColor.tmp.other-").count(aColours), 1u);
    EXPECT_EQ(b.view.messages.size(), 2u);  // a kind of problem per file
    EXPECT_TRUE(b.view.lockFreeWhileTelling) << "the data folder stayed locked during a message";
}

// Two copies end one after the other: a copy that changed no colour must not
// put back the colours it started with over the other copy's choice.
TEST_F(TwoCopies, ACopyThatChangedNoColourLeavesTheOtherCopysChoice) {
    for (const bool fileAtStart : {false, true}) {
        SCOPED_TRACE(fileAtStart ? "colour file at the start" : "no colour file at the start");
        for (const std::string& name : ListDir(m_dir)) std::remove(Path(name).c_str());
        if (fileAtStart) WriteAll(Path("DiaryColor.tmp"), Bytes("01 02 03 00 04 05 06 00 07 08 09 00 0A 0B 0C 00"));
        Copy a, b;
        for (Copy* c : {&a, &b}) {
            c->store = std::make_unique<CDiaryStore>(FromUtf8(m_dir), c->view);
            c->view.store = c->store.get();
            c->store->LoadColours();
        }
        b.view.colours[1] = RGB(255, 0, 0);
        EXPECT_EQ(b.store->SaveColours(), Outcome::Done);
        const std::string chosen = ReadAll(Path("DiaryColor.tmp"));
        EXPECT_EQ(a.store->SaveColours(), Outcome::Unchanged);
        EXPECT_EQ(ReadAll(Path("DiaryColor.tmp")), chosen);
        EXPECT_EQ(ListDir(m_dir), std::vector<std::string>{"DiaryColor.tmp"}) << "no other version kept";
        EXPECT_TRUE(a.view.messages.empty());
        EXPECT_TRUE(b.view.messages.empty());
    }
}

TEST_F(TwoCopies, WhenTheOtherVersionCannotBeKeptItIsNotReplaced) {
    Copy a, b;
    for (Copy* c : {&a, &b}) {
        c->store = std::make_unique<CDiaryStore>(FromUtf8(m_dir), c->view);
        c->view.store = c->store.get();
        EXPECT_EQ(c->store->LoadDiary(c->view.records), Outcome::Missing);
    }
    a.view.records.push_back(Record(1, 2, u"Rain", u"on Schedule", u"from A", u"", u""));
    a.view.RebuildRows();
    const std::string aBytes = ReadAll(Path("Diary.tmp"));

    static fileio::SysCalls noCopy = fileio::RealSysCalls();
    noCopy.open = [](const char* path, int flags, mode_t mode) -> int {
        if (std::string(path).find(".other-") != std::string::npos) return errno = ENOSPC, -1;
        return fileio::RealSysCalls().open(path, flags, mode);
    };
    b.store->SetSysCalls(noCopy);
    b.view.records.push_back(Record(3, 4, u"Snow", u"Cancellation", u"from B", u"", u""));
    b.view.RebuildRows();
    EXPECT_EQ(b.view.lastSave, Outcome::Failed);
    EXPECT_EQ(ReadAll(Path("Diary.tmp")), aBytes);
    ASSERT_EQ(b.view.messages.size(), 1u);
    EXPECT_NE(ToUtf8(b.view.messages[0]).find("could not be kept"), std::string::npos);

    b.store->SetSysCalls(fileio::RealSysCalls());
    b.view.RebuildRows();
    EXPECT_EQ(b.view.lastSave, Outcome::Done);
    EXPECT_EQ(ReadAll(b.store->OtherVersionPath()), aBytes);
    EXPECT_EQ(b.view.messages.size(), 2u);
}
