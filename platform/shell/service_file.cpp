// The service file through which the session bus starts the program for a
// client: written (refreshed) by every ordinary start.
#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "platform/base/fileio.h"
#include "platform/shell/automation.h"

namespace automation {
namespace {

std::string DataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return std::string(home ? home : "") + "/.local/share";
}

// The bus splits Exec like a shell: characters outside this set need quotes.
bool NeedsQuotes(const std::string& text) {
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     std::string_view("/._-+,:@=").find(c) != std::string_view::npos;
        if (!plain) return true;
    }
    return text.empty();
}

// Shell-like quoting first; then the file's own escapes: the bus reads a
// backslash as the start of an escape (\s, \\, ...) and drops the whole file
// at one it does not know, so each backslash is written twice.
std::string Quoted(const std::string& text) {
    if (!NeedsQuotes(text)) return text;
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\\\''") : c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out + "'";
}

}  // namespace

std::string ServiceFilePath() {
    return DataHome() + "/dbus-1/services/" + kBusName + ".service";
}

std::string ServiceFileText(const std::string& executable) {
    if (executable.empty() || executable.find_first_of("\n\r") != std::string::npos) return {};
    return std::string("[D-BUS Service]\nName=") + kBusName + "\nExec=" + Quoted(executable) + " -Automation\n";
}

bool WriteServiceFile(const std::string& path, const std::string& executable, std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    std::string text = ServiceFileText(executable);
    if (text.empty()) return fail("the program's path cannot be written into a service file");
    std::string dir = path.substr(0, path.rfind('/'));
    if (fileio::Result r = fileio::MakeDirectories(dir); !r.ok()) return fail(r.Describe());
    // An unchanged file is left alone: no rewrite at every start.
    std::string old;
    if (fileio::ReadFile(path, old).ok() && old == text) return true;
    if (fileio::Result r = fileio::WriteFileAtomic(path, text); !r.ok()) return fail(r.Describe());
    return true;
}

std::string OwnExecutable() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    if (n <= 0 || n >= ssize_t(sizeof buf)) return {};
    return std::string(buf, std::size_t(n));
}

}  // namespace automation
