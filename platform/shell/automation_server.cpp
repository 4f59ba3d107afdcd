// The automation server on the session bus, through sd-bus. The only file that
// sees the bus library: the rest of the program knows automation.h.
//
// Index: connection · calls · the server.
#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "platform/backend/backend.h"
#include "platform/shell/automation.h"
#include "platform/shell/automation_objects.h"

namespace automation {

namespace {

std::string Describe(const char* step, int r) {
    return std::string(step) + ": " + std::string(r < 0 ? strerror(-r) : "failed");
}

std::string Text(const char* s) { return s ? s : ""; }

// The call's fields as the table reads them; the argument only when it is
// the one object path Release takes (the bus library has checked it).
IncomingCall ReadCall(sd_bus_message* m) {
    IncomingCall call{Text(sd_bus_message_get_sender(m)), Text(sd_bus_message_get_path(m)),
                      Text(sd_bus_message_get_interface(m)), Text(sd_bus_message_get_member(m)),
                      Text(sd_bus_message_get_signature(m, 1)), {}};
    const char* path = nullptr;
    if (call.signature == "o" && sd_bus_message_read(m, "o", &path) >= 0) call.argument = Text(path);
    return call;
}

int Reply(sd_bus_message* m, const Answer& answer) {
    if (!answer.ok()) return sd_bus_reply_method_errorf(m, answer.error.c_str(), "%s", answer.text.c_str());
    if (answer.valueType == 'o') return sd_bus_reply_method_return(m, "o", answer.value.c_str());
    if (answer.valueType == 's') return sd_bus_reply_method_return(m, "s", answer.value.c_str());
    return sd_bus_reply_method_return(m, "");
}

}  // namespace

// Watches a client through the bus library: it tells when the client's
// unique name goes.
struct TrackWatch : ClientWatch {
    CObjectTable* table = nullptr;
    std::string path;
    sd_bus_track* track = nullptr;

    ~TrackWatch() override { sd_bus_track_unref(track); }

    // A handler answering 0 would be called again at once while the watch
    // stays empty; the client is gone for good, so 1.
    static int OnClientGone(sd_bus_track*, void* context) {
        TrackWatch* self = static_cast<TrackWatch*>(context);
        self->table->ClientGone(self->path);
        return 1;
    }
};

struct CAutomationServer::Impl {
    bool multipleInstances = false;
    Backend* loop = nullptr;
    sd_bus* bus = nullptr;
    int fd = -1;
    sd_bus_slot* callSlot = nullptr;
    bool ownsName = false;
    bool servedOne = false;
    bool dispatching = false;
    CObjectTable table;

    Impl(CreateFunction create, bool multiple)
        : multipleInstances(multiple),
          table(std::move(create), [this](const std::string& client, const std::string& path) { return Watch(client, path); },
                [this] { OnCreated(); }, multiple) {}
    ~Impl() { Close(); }

    // ---------------------------------------------------------------- connection
    int Connect() {
        // A copy the bus started for a client talks to that bus.
        const char* starter = std::getenv("DBUS_STARTER_ADDRESS");
        if (!starter || !starter[0]) return sd_bus_open_user(&bus);
        int r = sd_bus_new(&bus);
        if (r >= 0) r = sd_bus_set_address(bus, starter);
        if (r >= 0) r = sd_bus_set_bus_client(bus, 1);
        if (r >= 0) r = sd_bus_start(bus);
        return r;
    }

    bool Register(Backend* watcher, std::string* error) {
        auto fail = [&](const char* step, int r) {
            if (error) *error = Describe(step, r);
            Close();
            return false;
        };
        if (bus) return true;
        int r = Connect();
        if (r < 0) return fail("connecting to the session bus", r);
        // Every call on the factory and on the paths below it goes to the
        // table, whatever its interface, member or signature.
        r = sd_bus_add_fallback(bus, &callSlot, kFactoryPath, &OnCall, this);
        if (r < 0) return fail("publishing the factory", r);
        // Asked without waiting: the answer, and the calls the bus kept for
        // us until we own the name, come through the message loop, once the
        // program has its main window (a call waited for here would let them
        // in early and unseen by the descriptor).
        r = sd_bus_request_name_async(bus, nullptr, kBusName, 0, &OnNameRequested, this);
        if (r < 0) return fail("owning the name", r);
        fd = sd_bus_get_fd(bus);
        loop = watcher;
        if (fd < 0 || !loop || !loop->WatchFd(fd, &OnReadable, this)) return fail("watching the connection", -EINVAL);
        return true;
    }

    static int OnNameRequested(sd_bus_message* m, void* context, sd_bus_error*) {
        Impl* self = static_cast<Impl*>(context);
        self->ownsName = !sd_bus_message_is_method_error(m, nullptr) && !self->servedOne;
        return 0;
    }

    void Close() {
        if (loop && fd >= 0) loop->UnwatchFd(fd);
        loop = nullptr;
        fd = -1;
        callSlot = sd_bus_slot_unref(callSlot);
        // The watches belong to the connection: they end before it closes;
        // the objects themselves go last.
        table.StopWatching();
        if (bus) {
            sd_bus_flush(bus);
            bus = sd_bus_flush_close_unref(bus);
        }
        ownsName = false;
        table.Clear();   // each object's destructor unlocks the program
    }

    static void OnReadable(int, void* context) { static_cast<Impl*>(context)->Dispatch(); }

    void Dispatch() {
        if (!bus || dispatching) return;
        dispatching = true;
        int r;
        while ((r = sd_bus_process(bus, nullptr)) > 0) {
        }
        // Replies that did not fit into the socket at once go out now.
        if (r >= 0 && (sd_bus_get_events(bus) & POLLOUT)) r = sd_bus_flush(bus);
        dispatching = false;
        if (r < 0) {
            // The bus is gone, and with it every client's hold.
            Close();
            return;
        }
        table.ReleaseWaiting();
    }

    // ---------------------------------------------------------------- calls
    static int OnCall(sd_bus_message* m, void* context, sd_bus_error*) {
        uint8_t type = 0;
        if (sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) return 0;
        return Reply(m, static_cast<Impl*>(context)->table.Handle(ReadCall(m)));
    }

    std::unique_ptr<ClientWatch> Watch(const std::string& client, const std::string& path) {
        auto watch = std::make_unique<TrackWatch>();
        watch->table = &table;
        watch->path = path;
        int r = sd_bus_track_new(bus, &watch->track, &TrackWatch::OnClientGone, watch.get());
        if (r >= 0) r = sd_bus_track_add_name(watch->track, client.c_str());
        if (r < 0) return nullptr;
        return watch;
    }

    // One creation per copy: the name goes before the answer, so the
    // client's next call already starts a new copy. The bus handles our
    // messages in order: the name is free before the client sees the answer.
    void OnCreated() {
        if (!multipleInstances || servedOne) return;
        servedOne = true;
        ownsName = false;
        sd_bus_release_name_async(bus, nullptr, kBusName, nullptr, nullptr);
    }
};

// ---------------------------------------------------------------- the server
CAutomationServer::CAutomationServer(CreateFunction create, bool multipleInstances)
    : m_impl(std::make_unique<Impl>(std::move(create), multipleInstances)) {}

CAutomationServer::~CAutomationServer() = default;

bool CAutomationServer::RegisterRunning(Backend* loop, std::string* error) { return m_impl->Register(loop, error); }
void CAutomationServer::Revoke() { m_impl->Close(); }
bool CAutomationServer::IsRegistered() const { return m_impl->bus != nullptr; }
bool CAutomationServer::OwnsName() const { return m_impl->ownsName; }
std::size_t CAutomationServer::ObjectCount() const { return m_impl->table.Count(); }
void CAutomationServer::Dispatch() { m_impl->Dispatch(); }

}  // namespace automation
