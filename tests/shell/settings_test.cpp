/*
 * Tests the settings store: a text file of bracketed keys with name=value lines under them, found
 * through VELMORA_SETTINGS_FILE or else through XDG_CONFIG_HOME and HOME. Each SettingsTest case
 * points that variable at a fresh path two folders below its own temporary directory, so any write
 * must also create the folders. The cases cover lookup that ignores case, edits that keep the
 * other lines, the modes of a new store, bounded reading of odd stores, refusal of words that
 * would not read back, replay of the fuzz seeds and the default path.
 */
#include "platform/shell/settings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>

#include "tests/fuzz/corpus_replay.h"
#include "tests/fuzz/fuzz_entries.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep concurrent runs and the individual cases
        // from sharing a directory.
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-settings-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that had the same process id and test name.
        std::filesystem::remove_all(dir_);
        // The "sub" folder does not exist yet, so ReadValue starts on a missing file and
        // WriteValue has to create two folders.
        path_ = (dir_ / "sub" / "settings").string();
        setenv("VELMORA_SETTINGS_FILE", path_.c_str(), 1);
    }
    void TearDown() override {
        // Unset again so that tests outside this fixture, such as SettingsPath, see the default
        // lookup.
        unsetenv("VELMORA_SETTINGS_FILE");
        std::filesystem::remove_all(dir_);
    }
    void WriteFile(const std::string& text) {
        // std::ofstream creates no folders, so the parent is made first.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
        std::ofstream(path_) << text;
    }
    std::filesystem::path dir_;
    std::string path_;
};

// Surrounding spaces are trimmed from name and value ("  wheelscrolllines = 10 " reads "10"), an
// empty value still counts as found, and a key matches only as a whole, so "Control Panel" does
// not match "[control panel\DESKTOP]".
TEST_F(SettingsTest, ReadsValuesByKeyAndNameIgnoringCase) {
    WriteFile("; comment\n[Other]\nWheelScrollLines=99\n\n"
              "[control panel\\DESKTOP]\n  wheelscrolllines = 10 \nEmpty=\n");
    struct Case { const char* key; const char* name; bool found; const char* value; };
    const Case cases[] = {
        {"Control Panel\\Desktop", "WheelScrollLines", true, "10"},
        {"Other", "WHEELSCROLLLINES", true, "99"},
        {"Control Panel\\Desktop", "Empty", true, ""},
        {"Control Panel\\Desktop", "Missing", false, ""},
        {"Control Panel", "WheelScrollLines", false, ""},
    };
    for (const Case& c : cases) {
        // Starts from a known text to check that a failed read leaves the output untouched.
        CString v = u"untouched";
        EXPECT_EQ(settings::ReadValue(U16(c.key), U16(c.name), &v), c.found) << c.key << " " << c.name;
        if (c.found) EXPECT_EQ(ToUtf8(v), c.value);
        else EXPECT_EQ(v, u"untouched");
    }
}

TEST_F(SettingsTest, MissingFileReadsNothing) {
    CString v;
    EXPECT_FALSE(settings::ReadValue(u"Control Panel\\Desktop", u"WheelScrollLines", &v));
}

TEST_F(SettingsTest, WriteCreatesReplacesAndKeepsOtherLines) {
    WriteFile("[A]\nx=1\n; keep me\n[B]\ny=2\n");
    // "a" and "X" match the existing "[A]" and "x" regardless of case, so x=1 becomes x=5 rather
    // than gaining a second line.
    ASSERT_TRUE(settings::WriteValue(u"a", u"X", u"5"));      // replace in place
    ASSERT_TRUE(settings::WriteValue(u"A", u"z", u"6"));      // add to existing key
    ASSERT_TRUE(settings::WriteValue(u"New Key", u"w", u"ü")); // new key at the end
    CString v;
    ASSERT_TRUE(settings::ReadValue(u"A", u"x", &v)); EXPECT_EQ(v, u"5");
    ASSERT_TRUE(settings::ReadValue(u"A", u"z", &v)); EXPECT_EQ(v, u"6");
    ASSERT_TRUE(settings::ReadValue(u"B", u"y", &v)); EXPECT_EQ(v, u"2");
    ASSERT_TRUE(settings::ReadValue(u"New Key", u"w", &v)); EXPECT_EQ(v, u"ü");
    // z was added under [A] only, not under the key that follows it.
    EXPECT_FALSE(settings::ReadValue(u"B", u"z", &v));
    // The raw text is read back to see that the comment line survived the rewrite.
    std::ifstream in(path_);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("; keep me"), std::string::npos);
}

TEST_F(SettingsTest, WriteIntoMissingFolderCreatesIt) {
    ASSERT_TRUE(settings::WriteValue(u"Control Panel\\Desktop", u"WheelScrollLines", u"7"));
    CString v;
    ASSERT_TRUE(settings::ReadValue(u"Control Panel\\Desktop", u"WheelScrollLines", &v));
    EXPECT_EQ(v, u"7");
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    // 07777 keeps the permission, setuid, setgid and sticky bits; a failed stat is reported and
    // yields 0.
    return st.st_mode & 07777;
}

TEST_F(SettingsTest, ANewStoreIsPrivateToTheUser) {
    // With umask 022 a plain create gives 0644 and 0755, so the expected 0600 and 0700 show that
    // the store sets its own modes; the old mask goes back right after the write.
    const mode_t old = ::umask(022);
    ASSERT_TRUE(settings::WriteValue(u"Control Panel\\Desktop", u"WheelScrollLines", u"4"));
    ::umask(old);
    EXPECT_EQ(ModeOf(path_), 0600u);
    EXPECT_EQ(ModeOf((dir_ / "sub").string()), 0700u);
    EXPECT_EQ(ModeOf(dir_.string()), 0700u);
    // The rewrite leaves no temporary file behind.
    ASSERT_TRUE(settings::WriteValue(u"Control Panel\\Desktop", u"WheelScrollLines", u"5"));
    size_t files = 0;
    // is_regular_file adds 0 or 1, so the count includes only plain files.
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "sub")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(SettingsTest, StrangeStoresAreReadWithBoundedEffortAndNeverReplaced) {
    const std::string wheel = "[Control Panel\\Desktop]\nWheelScrollLines=9\n";
    struct Case {
        const char* name;
        std::function<void()> make;
        bool readable;
    };
    const Case cases[] = {
        {"at the size limit", [&] { WriteFile(wheel + std::string(settings::kMaxStoreBytes - wheel.size(), 'x')); },
         true},
        {"one byte past the limit",
         [&] { WriteFile(wheel + std::string(settings::kMaxStoreBytes - wheel.size() + 1, 'x')); }, false},
        {"a line of a million brackets", [&] { WriteFile(wheel + "[" + std::string(900000, '[')); }, true},
        {"a pipe in its place", [&] {
             std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
             // An ASSERT inside the lambda only leaves the lambda, so the loop carries on with the
             // next case.
             ASSERT_EQ(::mkfifo(path_.c_str(), 0600), 0);
         }, false},
        {"a folder in its place", [&] { std::filesystem::create_directories(path_); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty directory.
        std::filesystem::remove_all(dir_);
        c.make();
        const bool regular = std::filesystem::is_regular_file(path_);
        // Only a regular file is read for the snapshot; opening a FIFO for reading would block
        // with no writer.
        const std::string before = regular ? ReadText(path_) : "";
        CString v;
        EXPECT_EQ(settings::ReadValue(u"control panel\\desktop", u"wheelscrolllines", &v), c.readable);
        if (c.readable) {
            EXPECT_EQ(v, u"9");
            continue;
        }
        // A store that cannot be read is never rewritten either; the file keeps its bytes, and a
        // pipe or folder is not replaced by a regular file.
        EXPECT_FALSE(settings::WriteValue(u"Control Panel\\Desktop", u"WheelScrollLines", u"1"));
        if (regular) EXPECT_EQ(ReadText(path_), before);
        else EXPECT_FALSE(std::filesystem::is_regular_file(path_));
    }
}

TEST_F(SettingsTest, WordsThatWouldNotReadBackAreRefused) {
    WriteFile("[A]\nx=1\n");
    const std::u16string cases[][3] = {
        {u"A", u"x", u"2\n[B]"}, {u"A\nB", u"x", u"2"}, {u"A]", u"x", u"2"}, {u"A", u"x=y", u"2"},
        {u"A", u" x", u"2"},      {u"A", u";x", u"2"},    {u"A", u"", u"2"},
    };
    for (const auto& c : cases) EXPECT_FALSE(settings::WriteValue(c[0], c[1], c[2])) << ToUtf8(c[1]);
    // Byte-for-byte unchanged, so no refused write was even partly applied.
    EXPECT_EQ(ReadText(path_), "[A]\nx=1\n");
}

// The replay has to report a count above zero, so a corpus that yields no seeds fails.
TEST(SettingsFuzzCorpus, SeedsReplay) { EXPECT_GT(ReplayCorpus("settings_read", FuzzSettingsRead), 0u); }

TEST(SettingsPath, FollowsXdgConfigHome) {
    // Without this, the override variable from another test would win over XDG_CONFIG_HOME.
    unsetenv("VELMORA_SETTINGS_FILE");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into strings because setenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(settings::StorePath(), "/tmp/cfg/velmora/settings");
    // An empty XDG_CONFIG_HOME is treated like an unset one, falling back to $HOME/.config.
    setenv("XDG_CONFIG_HOME", "", 1);
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(settings::StorePath(), "/home/u/.config/velmora/settings");
    // Restores both variables as they were, unsetting those that were absent.
    if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
    if (oldHome) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

}  // namespace
