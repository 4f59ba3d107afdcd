// The program directory, the help file and the choice of the data directory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "app/appdir.h"
#include "platform/base/fileio.h"

TEST(AppDir, CutAfterTheLastSlash) {
    // Each case pairs an executable path with the directory expected back: trailing slashes are
    // dropped, then the path is cut just after its last slash.
    struct Case {
        const char16_t* exe;
        const char16_t* dir;
    };
    const Case cases[] = {
        {u"/opt/tools/diary/diary", u"/opt/tools/diary/"},
        {u"/opt/tools/diary/", u"/opt/tools/"},  // trailing slashes go first
        {u"/opt//diary//", u"/opt//"},
        {u"/diary", u"/"},
        {u"/", u""},
        {u"diary", u""},
        {u"", u""},
        {u"rel/dir/diary", u"rel/dir/"},
        {u"/dir with space/ünï\\code/diary", u"/dir with space/ünï\\code/"},  // '\' is an ordinary character here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.exe));
        EXPECT_EQ(AppDirFromExePath(c.exe), c.dir);
    }
    // No length cut: a deep install keeps its whole directory.
    const CString deep = u"/" + CString(300, u'd') + u"/diary";
    // The directory of 300 characters between two slashes comes back whole.
    EXPECT_EQ(AppDirFromExePath(deep), u"/" + CString(300, u'd') + u"/");

    // The help file name is appended to the directory as given, so an empty directory yields the
    // bare file name.
    EXPECT_EQ(HelpFileFor(u"/opt/tools/diary/"), u"/opt/tools/diary/Norvello.chm");
    EXPECT_EQ(HelpFileFor(u""), u"Norvello.chm");
}

TEST(AppDir, TheRealExecutableGivesItsOwnDirectory) {
    const CString exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    // The directory must end in a slash, be a prefix of the executable path, and have no slash
    // after it, so it is the executable's own directory.
    const CString dir = AppDirFromExePath(exe);
    EXPECT_EQ(dir.back(), u'/');
    EXPECT_EQ(exe.substr(0, dir.size()), dir);
    EXPECT_EQ(exe.find(u'/', dir.size()), CString::npos);
}

// A build tree's bin/ directory is writable, but it is no home for a diary:
// without a data file of its own there, the data go to $XDG_DATA_HOME.
TEST(AppDir, ResolvingCreatesTheUsersDataDirectoryAndHonoursAPortableInstall) {
    namespace fs = std::filesystem;
    // The process id keeps concurrent runs apart; any tree left by an earlier run with the same id
    // is removed first.
    const fs::path root = fs::temp_directory_path() / ("appdir-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::string program = (root / "bin").string() + "/";
    const std::string xdg = (root / "xdg").string();
    ASSERT_TRUE(fileio::MakeDirectories(program).ok());
    // The old value is copied into a string before setenv, because the pointer getenv returned may
    // not stay valid once the environment changes.
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const std::string kept = oldXdg ? oldXdg : "";
    ::setenv("XDG_DATA_HOME", xdg.c_str(), 1);

    // With neither data file in the program directory and no override, the data go to
    // $XDG_DATA_HOME/velmora/, and that directory is created.
    EXPECT_EQ(ToUtf8(ResolveDataDir(FromUtf8(program), std::nullopt)), xdg + "/velmora/");
    EXPECT_TRUE(fs::is_directory(xdg + "/velmora"));
    // Either data file alone makes the program directory the data directory, while an explicit
    // directory still takes precedence over it.
    for (const char* file : {"Diary.tmp", "DiaryColor.tmp"}) {
        SCOPED_TRACE(file);
        ASSERT_TRUE(fileio::WriteFileAtomic(program + file, "").ok());
        EXPECT_EQ(ToUtf8(ResolveDataDir(FromUtf8(program), std::nullopt)), program);
        EXPECT_EQ(ToUtf8(ResolveDataDir(FromUtf8(program), std::string(xdg + "/mine"))), xdg + "/mine/");
        fs::remove(program + file);
    }
    EXPECT_TRUE(fs::is_directory(xdg + "/mine")) << "--data-dir is created when missing";

    // The environment is left as found: restored when it was set, unset when it was not.
    if (oldXdg) ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    fs::remove_all(root);
}

TEST(AppDir, DataDirArgument) {
    const char* plain[] = {"diary", "--data-dir", "/tmp/x"};
    EXPECT_EQ(DataDirArgument(3, plain), "/tmp/x");
    // The last separate "--data-dir value" pair wins; the joined "--data-dir=/a" form is not taken
    // as a value.
    const char* joined[] = {"diary", "--data-dir=/a", "--data-dir", "b"};
    EXPECT_EQ(DataDirArgument(4, joined), "b");
    // A trailing switch with nothing after it gives no directory.
    const char* dangling[] = {"diary", "--data-dir"};
    EXPECT_EQ(DataDirArgument(2, dangling), std::nullopt);
    // Only the exact switch counts; a longer word and other switches give nothing.
    const char* other[] = {"diary", "--data-directory", "x", "-automation"};
    EXPECT_EQ(DataDirArgument(4, other), std::nullopt);
}

TEST(AppDir, ChoiceOfTheDataDirectory) {
    struct Case {
        const char* name;
        DataDirInputs in;
        const char* dir;
    };
    // Fields are program directory, override, XDG_DATA_HOME, HOME and whether the program
    // directory holds a data file. The cases show the precedence: override, then a program
    // directory with data, then an absolute non-empty XDG_DATA_HOME, then HOME's .local/share, and
    // finally the program directory. Slashes are added where missing.
    const Case cases[] = {
        {"override wins over everything", {"/opt/d/", std::string("/data"), "/xdg", "/home/u", true}, "/data/"},
        {"override keeps its slash", {"/opt/d/", std::string("rel/"), nullptr, nullptr, false}, "rel/"},
        {"program directory holding a data file", {"/opt/d/", std::nullopt, "/xdg", "/home/u", true}, "/opt/d/"},
        {"program directory without data files", {"/opt/d/", std::nullopt, "/xdg", "/home/u", false},
         "/xdg/velmora/"},
        {"XDG_DATA_HOME", {"/opt/d/", std::nullopt, "/xdg/", "/home/u", false}, "/xdg/velmora/"},
        {"relative XDG_DATA_HOME is ignored", {"/opt/d/", std::nullopt, "xdg", "/home/u", false},
         "/home/u/.local/share/velmora/"},
        {"empty XDG_DATA_HOME is ignored", {"/opt/d/", std::nullopt, "", "/home/u", false},
         "/home/u/.local/share/velmora/"},
        {"HOME default", {"/opt/d/", std::nullopt, nullptr, "/home/u/", false}, "/home/u/.local/share/velmora/"},
        {"nothing better", {"/opt/d/", std::nullopt, nullptr, nullptr, false}, "/opt/d/"},
        {"program without directory", {"", std::nullopt, nullptr, nullptr, true}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseDataDir(c.in), c.dir);
    }
}
