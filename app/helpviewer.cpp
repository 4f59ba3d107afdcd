/*
 * Opens the help file with an external viewer. FindInPath looks a program up in $PATH, and
 * StartDetached runs it in its own session. HelpViewer::Launch uses both through replaceable
 * function objects. It checks the file, prefers xchm with the context number over xdg-open, and
 * states why it failed. Open adds the message box, and ProgramHelpViewer gives one shared
 * instance.
 */
#include "app/helpviewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/base/fileio.h"
#include "platform/controls/msgbox.h"

std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // Without PATH, the search tries /usr/bin and then /bin.
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // Using <= lets a trailing ':' yield a final empty entry; "/bin:" checks "/bin" and then ".".
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        // An empty PATH entry is the current directory (assigned by count: a
        // one-letter literal sets off a false overlap warning in the compiler).
        if (dir.empty()) dir.assign(1, '.');
        const std::string full = dir + "/" + program;
        struct stat st{};
        // Only regular files this process may execute count; directories and non-executable files
        // are passed over.
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(full.c_str(), X_OK) == 0)
            return full;
        start = end + 1;
    }
    return {};
}

bool StartDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // Twice forked, so the viewer never stays behind as this program's zombie.
    const pid_t child = ::fork();
    if (child < 0) return false;
    // The first child starts a new session, forks the viewer and exits at once. The parent reaps
    // only that child, so its result says nothing about whether execv succeeded.
    if (child == 0) {
        ::setsid();
        if (::fork() == 0) {
            // stdin and stdout go to /dev/null; stderr stays as it was.
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
            }
            ::execv(args[0], args.data());
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HelpViewer::HelpViewer() : m_find(FindInPath), m_start(StartDetached) {}

HelpViewer::Outcome HelpViewer::Launch(const CString& file, UINT context, std::string* why) {
    std::string path = ToUtf8(file);
    // A relative name starting with '-' would read as the viewer's option.
    if (!path.empty() && path[0] != '/') path.insert(0, "./");
    if (!fileio::Exists(path)) {
        *why = "The help file \"" + path + "\" is not there.";
        return Outcome::MissingFile;
    }
    std::vector<std::string> argv;
    // xchm gets the context number; xdg-open gets only the path, so the topic is not chosen.
    if (std::string xchm = m_find("xchm"); !xchm.empty())
        argv = {xchm, "-c", std::to_string(context), path};
    else if (std::string opener = m_find("xdg-open"); !opener.empty())
        argv = {opener, path};
    if (argv.empty()) {
        *why = "No help viewer is installed to open \"" + path + "\" (xchm, or xdg-open with a viewer for it).";
        return Outcome::NoViewer;
    }
    if (!m_start(argv)) {
        *why = "The help viewer \"" + argv[0] + "\" could not be started.";
        return Outcome::NotStarted;
    }
    return Outcome::Opened;
}

HelpViewer::Outcome HelpViewer::Open(HWND owner, const CString& file, UINT context) {
    std::string why;
    const Outcome outcome = Launch(file, context, &why);
    // The message box appears only on failure, with the reason Launch filled in.
    if (outcome != Outcome::Opened) MessageBox(owner, FromUtf8(why).c_str(), u"Help", MB_OK | MB_ICONINFORMATION);
    return outcome;
}

HelpViewer& ProgramHelpViewer() {
    static HelpViewer viewer;
    return viewer;
}
