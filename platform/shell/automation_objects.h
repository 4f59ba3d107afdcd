// The automation server's answer to every method call on its paths, without
// the bus: the connection hands each call over as plain strings and sends back
// what Handle decides. The objects clients hold live here, each with its
// holder's unique name and the watch that tells when the holder leaves.
//
// Call flow: Handle (CreateObject → watch the sender, create, `created`
// hook; Release → ScheduleRelease; an object's own path → refused) →
// ClientGone from a watch → ReleaseWaiting once the bus work of a turn is
// done (the objects' destructors reach the program).
//
// Only the connection that created an object may call on its path or release
// it; to every other sender the object does not exist. A table serving one
// creation refuses every further one: a second object in the same copy would
// hand another client the first one's window.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell/automation.h"

namespace automation {

inline constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
inline constexpr char kUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
inline constexpr char kUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
inline constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char kFailed[] = "org.freedesktop.DBus.Error.Failed";
inline constexpr char kAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";
inline constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
inline constexpr char kIntrospectableInterface[] = "org.freedesktop.DBus.Introspectable";

// One method call as the bus delivered it.
struct IncomingCall {
    std::string sender;      // the caller's unique name; empty when the bus gave none
    std::string path;
    std::string interface;   // empty when the call named none
    std::string member;
    std::string signature;
    std::string argument;    // the object path when the signature is "o"
};

// What to send back: an error (name and text), or a return carrying
// `value` of type `valueType` ('o', 's' or 0 for none).
struct Answer {
    std::string error;
    std::string text;
    char valueType = 0;
    std::string value;
    bool ok() const { return error.empty(); }
};

// Ends watching a client when destroyed.
class ClientWatch {
public:
    virtual ~ClientWatch() = default;
};

class CObjectTable {
public:
    using CreateFunction = std::function<std::unique_ptr<CAutomationObject>()>;
    // Starts watching `client`; the table calls ClientGone(path) when told it
    // left. Null when the watch cannot be set up.
    using WatchFunction = std::function<std::unique_ptr<ClientWatch>(const std::string& client, const std::string& path)>;

    // oneCreation: after the first object, CreateObject is refused (the
    // copy of a program with multiple instances).
    CObjectTable(CreateFunction create, WatchFunction watch, std::function<void()> created, bool oneCreation);
    ~CObjectTable();   // the objects still held go

    Answer Handle(const IncomingCall& call);
    // The holder of the object at `path` left the bus.
    void ClientGone(const std::string& path);
    // Destroys the objects released or left since the last turn.
    void ReleaseWaiting();
    // Ends every watch (before the connection they use closes)...
    void StopWatching();
    // ...and destroys every object.
    void Clear();

    std::size_t Count() const { return m_objects.size(); }
    // The unique name holding the object at `path`; empty when none does.
    std::string HolderOf(const std::string& path) const;
    bool IsReleasing(const std::string& path) const;

private:
    struct Held {
        std::string client;
        std::unique_ptr<ClientWatch> watch;
        std::unique_ptr<CAutomationObject> object;
    };

    Answer OnFactoryCall(const IncomingCall& call);
    Answer OnCreateObject(const IncomingCall& call);
    Answer OnRelease(const IncomingCall& call);
    Answer OnObjectCall(const IncomingCall& call);
    bool HeldBy(const std::string& path, const std::string& sender) const;

    CreateFunction m_create;
    WatchFunction m_watch;
    std::function<void()> m_created;
    bool m_oneCreation = false;
    bool m_servedOne = false;
    unsigned long long m_nextObject = 1;
    std::map<std::string, Held> m_objects;
    std::vector<std::string> m_toRelease;
};

}  // namespace automation
