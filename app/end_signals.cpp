/*
 * Turns SIGTERM, SIGINT and SIGHUP into a quit message through a self-pipe. The handler records
 * the signal and writes one byte. The backend's watch on the read end then posts the quit from the
 * message loop. A second install call returns false.
 */
#include "app/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "platform/backend/backend.h"
#include "platform/win/user.h"

namespace {

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_signal = 0;
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only async-signal-safe calls here.
void OnEndSignal(int sig) {
    // errno is restored because write may change it under the interrupted code.
    const int saved = errno;
    g_signal = sig;
    const unsigned char b = static_cast<unsigned char>(sig);
    ssize_t ignored = write(g_pipe[1], &b, 1);
    (void)ignored;   // a full pipe already holds an end
    errno = saved;
}

void OnPipeReadable(int fd, void*) {
    unsigned char buf[16];
    // Drains every pending byte, so several signals lead to one handling; the non-blocking read
    // end ends the loop once the pipe is empty.
    while (read(fd, buf, sizeof buf) > 0) {
    }
    if (g_signal) std::fprintf(stderr, "diary: ending on signal %d\n", int(g_signal));
    // For example, SIGTERM (15) gives 143.
    PostQuitMessage(128 + int(g_signal));
}

}  // namespace

bool InstallEndSignals(Backend* backend) {
    if (!backend || g_pipe[0] >= 0) return false;
    if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) return false;
    if (!backend->WatchFd(g_pipe[0], OnPipeReadable, nullptr)) {
        close(g_pipe[0]);
        close(g_pipe[1]);
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    struct sigaction sa {};
    sa.sa_handler = OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    bool ok = true;
    // Every signal is tried even after a failure; ok ends false if any fails.
    for (int sig : kEndSignals) ok = sigaction(sig, &sa, nullptr) == 0 && ok;
    return ok;
}

int EndSignalReceived() { return int(g_signal); }
