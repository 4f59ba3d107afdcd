/*
 * Turns the executable's path into the program directory and the help file's path, reads the
 * data-directory switch, and picks the data directory. ChooseDataDir makes the choice from
 * DataDirInputs alone. ResolveDataDir fills those inputs from the environment and the file system,
 * then creates the chosen directory. ExecutablePath reads the running program's path from
 * /proc/self/exe.
 */
#include "app/appdir.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/base/fileio.h"

namespace {

std::string WithSlash(std::string dir) {
    // An empty string stays empty, so the current directory does not turn into the root "/".
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

CString AppDirFromExePath(std::u16string_view exePath) {
    CString dir(exePath);
    while (!dir.empty() && dir.back() == u'/') dir.pop_back();
    // Examples: "/usr/lib/x/diary" keeps "/usr/lib/x/"; "diary" has no '/' and gives the empty
    // string; "/diary" gives "/".
    const size_t slash = dir.rfind(u'/');
    if (slash == CString::npos) return {};
    dir.resize(slash + 1);
    return dir;
}

CString HelpFileFor(std::u16string_view appDir) { return CString(appDir) + u"Norvello.chm"; }

std::optional<std::string> DataDirArgument(int argc, const char* const* argv) {
    static constexpr std::string_view kSwitch = "--data-dir";
    std::optional<std::string> dir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The separate form is taken only when a value follows, so a trailing "--data-dir" is
        // skipped here. Each later match overwrites an earlier one.
        if (arg == kSwitch && i + 1 < argc)
            dir = argv[++i];
        else if (arg.size() > kSwitch.size() && arg.substr(0, kSwitch.size()) == kSwitch &&
                 arg[kSwitch.size()] == '=')
            dir = std::string(arg.substr(kSwitch.size() + 1));
    }
    return dir;
}

std::string ChooseDataDir(const DataDirInputs& in) {
    // The order is: override, then existing data in the program directory, then XDG_DATA_HOME,
    // then HOME, then the program directory as the last resort.
    if (in.override_) return WithSlash(*in.override_);
    if (in.appDirHoldsData) return in.appDir;
    // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
    if (in.xdgDataHome && in.xdgDataHome[0] == '/') return WithSlash(in.xdgDataHome) + "velmora/";
    // With HOME "/home/u" and no usable XDG_DATA_HOME, this gives "/home/u/.local/share/" followed
    // by the program's folder.
    if (in.home && in.home[0] != '\0') return WithSlash(in.home) + ".local/share/velmora/";
    return in.appDir;  // nowhere better: try the program directory anyway
}

CString ExecutablePath() {
    std::vector<char> buf(4096);
    for (;;) {
        // readlink adds no terminating NUL and silently truncates. A result that fills the whole
        // buffer may therefore be cut, so the buffer is doubled and the read retried until the
        // length is below the size.
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        // On failure the path is empty, and AppDirFromExePath turns an empty path into an empty
        // directory.
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) return FromUtf8(std::string_view(buf.data(), size_t(n)));
        buf.resize(buf.size() * 2);
    }
}

CString ResolveDataDir(const CString& appDir, const std::optional<std::string>& override_) {
    DataDirInputs in;
    in.appDir = ToUtf8(appDir);
    in.override_ = override_;
    in.xdgDataHome = std::getenv("XDG_DATA_HOME");
    in.home = std::getenv("HOME");
    // The file checks run only without an override, because ChooseDataDir returns the override
    // before it looks at this flag.
    in.appDirHoldsData = !in.override_ && (fileio::Exists(in.appDir + "Diary.tmp") ||
                                            fileio::Exists(in.appDir + "DiaryColor.tmp"));
    const std::string dir = ChooseDataDir(in);
    fileio::MakeDirectories(dir);
    return FromUtf8(dir);
}
