/*
 * Runs a dbus-daemon of the test's own and gives the tests a client for it. PrivateBus writes a
 * session-bus config into a fresh temporary folder, spawns the daemon with that config and reads
 * back the address the daemon prints on a pipe. It also points XDG_DATA_HOME at the folder so that
 * programs the daemon starts inherit it, and on destruction it stops the daemon and deletes the
 * folder. BusClient wraps one sd-bus connection: Call builds a method call with at most one
 * argument, and the other methods are fixed calls either to the factory or to the bus daemon
 * itself.
 */
#include "tests/shell/private_bus.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// The config listens on a generated socket in socketDir, starts services from the services folder
// and allows every send and every name ownership, so the copies can claim the application name.
std::string BusConfig(const std::filesystem::path& services, const std::filesystem::path& socketDir) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n  <type>session</type>\n"
           "  <listen>unix:dir=" + socketDir.string() + "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" + services.string() + "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n    <allow own=\"*\"/>\n  </policy>\n"
           "</busconfig>\n";
}

}  // namespace

PrivateBus::PrivateBus() {
    // The steady-clock count keeps a second bus in the same process from reusing the folder of an
    // earlier one.
    dir_ = std::filesystem::temp_directory_path() / ("velmora-bus-" + std::to_string(getpid()) + "-" +
                                                     std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(servicesDir());
    // What the daemon passes on to the programs it starts.
    setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
    std::ofstream(dir_ / "bus.conf") << BusConfig(servicesDir(), dir_);
    int fds[2];
    if (pipe(fds) != 0) return;
    std::string config = "--config-file=" + (dir_ / "bus.conf").string();
    // The daemon writes its address to this descriptor, which it inherits because the pipe is not
    // close-on-exec.
    std::string printAddress = "--print-address=" + std::to_string(fds[1]);
    std::vector<char*> argv = {const_cast<char*>("dbus-daemon"), config.data(), printAddress.data(),
                               const_cast<char*>("--nofork"), const_cast<char*>("--nopidfile"), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only the parent keeps the read end. Once the parent also closes the write end, read returns
    // 0 if the daemon exits without printing, instead of blocking.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    int spawned = posix_spawnp(&daemon_, "dbus-daemon", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        // -1 keeps the destructor from signalling a process that was never started.
        daemon_ = -1;
        close(fds[0]);
        return;
    }
    char buf[512];
    std::string line;
    ssize_t n;
    while (line.find('\n') == std::string::npos && (n = read(fds[0], buf, sizeof buf)) > 0) line.append(buf, std::size_t(n));
    close(fds[0]);
    // Only the first line is kept, for example "unix:path=...,guid=...\n" without its newline; if
    // no newline came, the whole partial text is kept.
    address_ = line.substr(0, line.find('\n'));
}

PrivateBus::~PrivateBus() {
    if (daemon_ > 0) {
        // waitpid reaps the daemon, so its folder can be removed afterwards.
        kill(daemon_, SIGTERM);
        waitpid(daemon_, nullptr, 0);
    }
    unsetenv("XDG_DATA_HOME");
    std::error_code ec;
    // The error_code overload does not throw, so a removal failure cannot escape the destructor.
    std::filesystem::remove_all(dir_, ec);
}

BusClient::BusClient(const std::string& address) {
    if (sd_bus_new(&bus_) < 0) return;
    // Bus-client mode makes the connection register with the daemon and get a unique name. On any
    // failure sd_bus_unref returns NULL, so bus_ ends up null and Call reports "(not connected)".
    if (sd_bus_set_address(bus_, address.c_str()) < 0 || sd_bus_set_bus_client(bus_, 1) < 0 || sd_bus_start(bus_) < 0)
        bus_ = sd_bus_unref(bus_);
}

BusClient::~BusClient() { Leave(); }

// The call flushes queued messages, takes NULL and returns NULL, so the destructor's Leave after
// an explicit one does nothing.
void BusClient::Leave() { bus_ = sd_bus_flush_close_unref(bus_); }

namespace {

CallResult Outcome(int r, sd_bus_message* reply, const sd_bus_error& error) {
    CallResult out;
    if (r < 0) {
        // When no error name was set, the negative code is kept in the text so that ok() is still
        // false.
        out.error = error.name ? error.name : "(failed: " + std::to_string(r) + ")";
        return out;
    }
    if (const char* sender = sd_bus_message_get_sender(reply)) out.answeredBy = sender;
    const char* path = nullptr;
    // Only a reply of exactly one object path fills path (from CreateObject), and only one string
    // fills text (from Introspect).
    if (sd_bus_message_has_signature(reply, "o") && sd_bus_message_read(reply, "o", &path) > 0) out.path = path;
    const char* text = nullptr;
    if (sd_bus_message_has_signature(reply, "s") && sd_bus_message_read(reply, "s", &text) > 0) out.text = text;
    return out;
}

}  // namespace

CallResult BusClient::Call(const std::string& destination, const std::string& path, const std::string& interface,
                           const std::string& member, const std::string& signature, const std::string& text) {
    if (!bus_) return {"(not connected)", {}, {}, {}};
    sd_bus_message* m = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(bus_, &m, destination.c_str(), path.c_str(),
                                           interface.empty() ? nullptr : interface.c_str(), member.c_str());
    if (r >= 0 && !signature.empty()) {
        char type = signature[0];
        // "ay" is sent as a byte array and 's' or 'o' as a string. Any other type is parsed as
        // decimal, so "18446744073709551615" becomes the largest 64-bit value.
        if (signature == "ay") r = sd_bus_message_append_array(m, 'y', text.data(), text.size());
        else if (type == 's' || type == 'o') r = sd_bus_message_append_basic(m, type, text.c_str());
        else {
            std::uint64_t number = std::strtoull(text.c_str(), nullptr, 10);
            r = sd_bus_message_append_basic(m, type, &number);
        }
    }
    // The timeout is in microseconds: 20 seconds.
    if (r >= 0) r = sd_bus_call(bus_, m, 20 * 1000 * 1000, &error, &reply);
    else sd_bus_error_set_errno(&error, r);
    CallResult out = Outcome(r, reply, error);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(m);
    return out;
}

CallResult BusClient::CreateObject(const char* destination) {
    return Call(destination, "/Velmora/Application", "Velmora.Application.Factory", "CreateObject", "", "");
}

CallResult BusClient::Release(const std::string& path, const std::string& destination) {
    return Call(destination, "/Velmora/Application", "Velmora.Application.Factory", "Release", "o", path);
}

pid_t BusClient::ProcessOf(const std::string& uniqueName) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    std::uint32_t pid = 0;
    // The daemon answers with the pid behind a unique name; the result is -1 when the call or the
    // read fails.
    int r = sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "GetConnectionUnixProcessID", &error, &reply, "s", uniqueName.c_str());
    if (r >= 0) r = sd_bus_message_read(reply, "u", &pid);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return r > 0 ? pid_t(pid) : -1;
}

bool BusClient::ReloadServices() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "ReloadConfig", &error, nullptr, "");
    sd_bus_error_free(&error);
    return r >= 0;
}

bool BusClient::HasOwner(const std::string& name) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int has = 0;
    int r = sd_bus_call_method(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", &error, &reply, "s", name.c_str());
    if (r >= 0) r = sd_bus_message_read(reply, "b", &has);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    // sd_bus_message_read returns 1 on success, so only a read answer of true counts as owned.
    return r > 0 && has;
}

bool BusClient::WaitGone(const std::string& name, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    // Any HasOwner failure counts as gone, so the loop ends then too.
    while (HasOwner(name)) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
