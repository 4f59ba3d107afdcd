// The automation server on the session bus, through sd-bus. The only file that
// sees the bus library: the rest of the program knows automation.h.
//
// Index: connection · factory methods · objects · releasing · the server.
#include <poll.h>
#include <systemd/sd-bus.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/shell/automation.h"

namespace automation {

namespace {

constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";

std::string Describe(const char* step, int r) {
    return std::string(step) + ": " + std::string(r < 0 ? strerror(-r) : "failed");
}

}  // namespace

// One object a client holds: the program's object, the client's unique name
// and the watch that tells when that client leaves the bus.
struct HeldObject {
    CAutomationServer::Impl* server = nullptr;
    std::string path;
    std::string client;
    std::unique_ptr<CAutomationObject> object;
    sd_bus_slot* slot = nullptr;
    sd_bus_track* track = nullptr;

    ~HeldObject() {
        sd_bus_track_unref(track);
        sd_bus_slot_unref(slot);
    }
};

struct CAutomationServer::Impl {
    CreateFunction create;
    bool multipleInstances = false;
    Backend* loop = nullptr;
    sd_bus* bus = nullptr;
    int fd = -1;
    sd_bus_slot* factorySlot = nullptr;
    bool ownsName = false;
    bool servedOne = false;
    unsigned long long nextObject = 1;
    std::map<std::string, std::unique_ptr<HeldObject>> objects;
    std::vector<std::string> toRelease;   // destroyed once the bus work of a turn is done
    bool dispatching = false;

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
        r = sd_bus_add_object_vtable(bus, &factorySlot, kFactoryPath, kFactoryInterface, kFactoryVtable, this);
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
        factorySlot = sd_bus_slot_unref(factorySlot);
        // The objects' slots and watches belong to the connection: drop them
        // before it closes; the objects themselves go last.
        std::map<std::string, std::unique_ptr<HeldObject>> held = std::move(objects);
        objects.clear();
        toRelease.clear();
        for (auto& [path, h] : held) {
            h->track = sd_bus_track_unref(h->track);
            h->slot = sd_bus_slot_unref(h->slot);
        }
        if (bus) {
            sd_bus_flush(bus);
            bus = sd_bus_flush_close_unref(bus);
        }
        ownsName = false;
        held.clear();   // each object's destructor unlocks the program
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
        ReleaseWaiting();
    }

    // ---------------------------------------------------------------- factory methods
    static int OnCreateObject(sd_bus_message* m, void* context, sd_bus_error*) {
        return static_cast<Impl*>(context)->CreateObject(m);
    }

    int CreateObject(sd_bus_message* m) {
        const char* client = sd_bus_message_get_sender(m);
        if (!client) return sd_bus_reply_method_errorf(m, kInvalidArgs, "No sender to hold the object.");
        auto held = std::make_unique<HeldObject>();
        held->server = this;
        held->client = client;
        held->path = std::string(kFactoryPath) + "/Object" + std::to_string(nextObject++);
        int r = sd_bus_add_object(bus, &held->slot, held->path.c_str(), &OnObjectCall, held.get());
        if (r >= 0) r = sd_bus_track_new(bus, &held->track, &OnClientGone, held.get());
        if (r >= 0) r = sd_bus_track_add_sender(held->track, m);
        if (r < 0) return sd_bus_reply_method_errorf(m, "org.freedesktop.DBus.Error.Failed", "%s", strerror(-r));
        held->object = create();
        std::string path = held->path;
        objects[path] = std::move(held);
        // One creation per copy: the name goes before the answer, so the
        // client's next call already starts a new copy.
        if (multipleInstances) GiveUpName();
        return sd_bus_reply_method_return(m, "o", path.c_str());
    }

    static int OnRelease(sd_bus_message* m, void* context, sd_bus_error*) {
        return static_cast<Impl*>(context)->Release(m);
    }

    int Release(sd_bus_message* m) {
        const char* path = nullptr;
        int r = sd_bus_message_read(m, "o", &path);
        if (r < 0) return r;
        auto it = objects.find(path);
        const char* client = sd_bus_message_get_sender(m);
        if (it == objects.end() || !client || it->second->client != client || IsScheduled(path))
            return sd_bus_reply_method_errorf(m, kInvalidArgs, "No object of yours at %s.", path);
        ScheduleRelease(path);
        return sd_bus_reply_method_return(m, "");
    }

    // The bus handles our messages in order: the name is free before the
    // client sees the answer that follows this.
    void GiveUpName() {
        if (servedOne) return;
        servedOne = true;
        ownsName = false;
        sd_bus_release_name_async(bus, nullptr, kBusName, nullptr, nullptr);
    }

    static const sd_bus_vtable kFactoryVtable[];

    // ---------------------------------------------------------------- objects
    // An object has no members at all: every call fails.
    static int OnObjectCall(sd_bus_message* m, void*, sd_bus_error*) {
        uint8_t type = 0;
        if (sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL) return 0;
        const char* interface = sd_bus_message_get_interface(m);
        const char* member = sd_bus_message_get_member(m);
        if (interface && std::string_view(interface) == kPropertiesInterface)
            return sd_bus_reply_method_errorf(m, kUnknownProperty, "The object has no properties.");
        return sd_bus_reply_method_errorf(m, kUnknownMethod, "The object has no method %s.", member ? member : "");
    }

    // ---------------------------------------------------------------- releasing
    // A handler answering 0 would be called again at once while the watch
    // stays empty; the client is gone for good, so 1.
    static int OnClientGone(sd_bus_track*, void* context) {
        HeldObject* held = static_cast<HeldObject*>(context);
        held->server->ScheduleRelease(held->path);
        return 1;
    }

    bool IsScheduled(const std::string& path) const {
        for (const std::string& p : toRelease)
            if (p == path) return true;
        return false;
    }

    void ScheduleRelease(const std::string& path) {
        if (!IsScheduled(path)) toRelease.push_back(path);
    }

    // Objects go outside the bus library's callbacks: their destructors reach
    // the program (unlinking its window, perhaps ending it).
    void ReleaseWaiting() {
        while (!toRelease.empty()) {
            std::string path = std::move(toRelease.front());
            toRelease.erase(toRelease.begin());
            auto it = objects.find(path);
            if (it == objects.end()) continue;
            std::unique_ptr<HeldObject> held = std::move(it->second);
            objects.erase(it);
            held.reset();
        }
    }
};

const sd_bus_vtable CAutomationServer::Impl::kFactoryVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("CreateObject", "", "o", &CAutomationServer::Impl::OnCreateObject, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Release", "o", "", &CAutomationServer::Impl::OnRelease, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// ---------------------------------------------------------------- the server
CAutomationServer::CAutomationServer(CreateFunction create, bool multipleInstances)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->create = std::move(create);
    m_impl->multipleInstances = multipleInstances;
}

CAutomationServer::~CAutomationServer() = default;

bool CAutomationServer::RegisterRunning(Backend* loop, std::string* error) { return m_impl->Register(loop, error); }
void CAutomationServer::Revoke() { m_impl->Close(); }
bool CAutomationServer::IsRegistered() const { return m_impl->bus != nullptr; }
bool CAutomationServer::OwnsName() const { return m_impl->ownsName; }
std::size_t CAutomationServer::ObjectCount() const { return m_impl->objects.size(); }
void CAutomationServer::Dispatch() { m_impl->Dispatch(); }

}  // namespace automation
