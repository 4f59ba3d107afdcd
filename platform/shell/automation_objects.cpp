// The automation calls' answers and the objects clients hold (see the header).
//
// Index: calls · factory methods · objects · releasing.
#include "platform/shell/automation_objects.h"

#include <algorithm>
#include <utility>

namespace automation {

namespace {

// Sent only for an Introspect call with no arguments on the factory path; object paths get no such
// document, since OnObjectCall answers every call on them with an error.
constexpr char kFactoryIntrospection[] =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n"
    "<node>\n"
    " <interface name=\"Velmora.Application.Factory\">\n"
    "  <method name=\"CreateObject\"><arg type=\"o\" direction=\"out\"/></method>\n"
    "  <method name=\"Release\"><arg type=\"o\" direction=\"in\"/></method>\n"
    " </interface>\n"
    "</node>\n";

Answer Error(const char* name, std::string text) { return Answer{name, std::move(text), 0, {}}; }

// True only for paths strictly below the factory: "/Velmora/Application/Object3" and
// "/Velmora/Application/x/y" match, while the bare "/Velmora/Application/" and
// "/Velmora/ApplicationX" do not. Paths that match but were never created are refused later by
// HeldBy.
bool IsObjectPath(const std::string& path) {
    const std::string prefix = std::string(kFactoryPath) + "/";
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

CObjectTable::CObjectTable(CreateFunction create, WatchFunction watch, std::function<void()> created, bool oneCreation)
    : m_create(std::move(create)), m_watch(std::move(watch)), m_created(std::move(created)), m_oneCreation(oneCreation) {}

CObjectTable::~CObjectTable() { Clear(); }

// ---------------------------------------------------------------- calls
Answer CObjectTable::Handle(const IncomingCall& call) {
    if (call.path == kFactoryPath) return OnFactoryCall(call);
    if (IsObjectPath(call.path)) return OnObjectCall(call);
    return Error(kUnknownObject, "No object at " + call.path + ".");
}

// ---------------------------------------------------------------- factory methods
Answer CObjectTable::OnFactoryCall(const IncomingCall& call) {
    if (call.interface == kFactoryInterface) {
        if (call.member == "CreateObject") return OnCreateObject(call);
        if (call.member == "Release") return OnRelease(call);
    }
    if (call.interface == kIntrospectableInterface && call.member == "Introspect" && call.signature.empty())
        return Answer{{}, {}, 's', kFactoryIntrospection};
    if (call.interface == kPropertiesInterface) return Error(kUnknownProperty, "The factory has no properties.");
    return Error(kUnknownMethod, "The factory has no method " + call.member + ".");
}

Answer CObjectTable::OnCreateObject(const IncomingCall& call) {
    // The checks come before any state changes, so a refused call neither sets up a watch nor
    // marks the copy as served.
    if (!call.signature.empty()) return Error(kInvalidArgs, "CreateObject takes no arguments.");
    if (call.sender.empty()) return Error(kInvalidArgs, "No sender to hold the object.");
    if (m_oneCreation && m_servedOne)
        return Error(kAccessDenied, "This copy serves one object; ask " + std::string(kBusName) + " for another.");
    // The counter advances before the watch is tried and never goes back, so numbers are not
    // reused: after Object1 is created, a second call whose watch fails uses up 2, and the third
    // call gives Object3.
    const std::string path = std::string(kFactoryPath) + "/Object" + std::to_string(m_nextObject++);
    std::unique_ptr<ClientWatch> watch = m_watch(call.sender, path);
    if (!watch) return Error(kFailed, "The caller cannot be watched.");
    Held& held = m_objects[path];
    held.client = call.sender;
    held.watch = std::move(watch);
    held.object = m_create();
    // Only a successful creation marks the copy as served, and the created hook runs before the
    // answer is returned to the caller.
    m_servedOne = true;
    if (m_created) m_created();
    return Answer{{}, {}, 'o', path};
}

Answer CObjectTable::OnRelease(const IncomingCall& call) {
    if (call.signature != "o") return Error(kInvalidArgs, "Release takes the object's path.");
    // Release only queues the path, and ReleaseWaiting destroys the object later. Once the path is
    // queued, HeldBy is false for it, so a second Release or any call on that path is refused.
    if (!HeldBy(call.argument, call.sender)) return Error(kInvalidArgs, "No object of yours at " + call.argument + ".");
    m_toRelease.push_back(call.argument);
    return Answer{};
}

// ---------------------------------------------------------------- objects
// An object has no members at all: every call its holder makes fails. To
// anyone else it is not there, so a guessed path tells nothing.
Answer CObjectTable::OnObjectCall(const IncomingCall& call) {
    // Ownership is checked first, so a caller that does not hold the object gets UnknownObject
    // even for a Properties call.
    if (!HeldBy(call.path, call.sender)) return Error(kUnknownObject, "No object of yours at " + call.path + ".");
    if (call.interface == kPropertiesInterface) return Error(kUnknownProperty, "The object has no properties.");
    return Error(kUnknownMethod, "The object has no method " + call.member + ".");
}

bool CObjectTable::HeldBy(const std::string& path, const std::string& sender) const {
    auto it = m_objects.find(path);
    // An empty sender never matches. A path queued for release counts as not held, although its
    // entry stays until ReleaseWaiting.
    return it != m_objects.end() && !sender.empty() && it->second.client == sender && !IsReleasing(path);
}

std::string CObjectTable::HolderOf(const std::string& path) const {
    auto it = m_objects.find(path);
    return it == m_objects.end() ? std::string() : it->second.client;
}

// ---------------------------------------------------------------- releasing
bool CObjectTable::IsReleasing(const std::string& path) const {
    return std::find(m_toRelease.begin(), m_toRelease.end(), path) != m_toRelease.end();
}

void CObjectTable::ClientGone(const std::string& path) {
    // A path already queued by Release, or no longer held, is not queued again, so a client that
    // leaves just after Release yields one entry.
    if (m_objects.count(path) && !IsReleasing(path)) m_toRelease.push_back(path);
}

// Objects go outside the bus library's callbacks: their destructors reach
// the program (unlinking its window, perhaps ending it).
void CObjectTable::ReleaseWaiting() {
    while (!m_toRelease.empty()) {
        // Each path leaves the queue before its object is destroyed, and the queue is reread every
        // round, so paths queued meanwhile are handled in the same call; paths already gone are
        // skipped.
        const std::string path = std::move(m_toRelease.front());
        m_toRelease.erase(m_toRelease.begin());
        auto it = m_objects.find(path);
        if (it == m_objects.end()) continue;
        // The entry leaves the map before the watch and then the object are destroyed, so Count no
        // longer includes it while the object's destructor runs.
        Held held = std::move(it->second);
        m_objects.erase(it);
        held.watch.reset();
        held.object.reset();
    }
}

void CObjectTable::StopWatching() {
    for (auto& [path, held] : m_objects) held.watch.reset();
}

void CObjectTable::Clear() {
    StopWatching();
    // The map is moved out and the queue emptied before any destructor runs, so the table already
    // reports no objects while they are being destroyed.
    std::map<std::string, Held> held = std::move(m_objects);
    m_objects.clear();
    m_toRelease.clear();
    held.clear();   // each object's destructor unlocks the program
}

}  // namespace automation
