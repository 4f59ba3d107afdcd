// The automation server: the program's one object class offered to clients on
// the session bus.
//
// Names (fixed, so any client can use them):
//   well-known name  Velmora.Application
//   factory          /Velmora/Application, interface Velmora.Application.Factory
//                    CreateObject() -> o    a new object's path
//                    Release(o)             the caller's object goes
//   objects          /Velmora/Application/ObjectN: answer their holder no
//                    method and no property (UnknownMethod, UnknownProperty);
//                    to any other connection they are not there (UnknownObject)
//
// Call flow: RegisterRunning connects, publishes the factory (every call on
// its paths is answered by CObjectTable, automation_objects.h), owns the name
// and watches the connection's descriptor in the program's message loop →
// the loop calls Dispatch when the descriptor is readable → CreateObject runs
// the program's create function (its object locks the program) → Release, or
// the client leaving the bus, destroys the object after the bus work of that
// turn is done (its destructor unlocks the program) → at a count of zero with
// the user not in control the release-all handler runs.
//
// With multiple instances each copy serves one creation: it gives up the name
// before answering, so the next client's call starts a further copy through
// the service file that an ordinary start writes.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class Backend;

namespace automation {

inline constexpr char kBusName[] = "Velmora.Application";
inline constexpr char kFactoryPath[] = "/Velmora/Application";
inline constexpr char kFactoryInterface[] = "Velmora.Application.Factory";

// ------------------------------------------------------------ the lock count
// The program's count of outstanding automation objects. Objects lock the
// program while they live; when the count drops to zero and the user is not
// in control (a client started the program), user control is switched on and
// the release-all handler runs: it closes the main window unless a modal
// dialog has disabled it.
void LockApp();
void UnlockApp();
long LockCount();
bool UserControl();
void SetUserControl(bool userControl);
void SetReleaseAllHandler(std::function<void()> handler);

// ------------------------------------------------------------ objects
// Base of the objects clients create. The program's own class does its work
// in its constructor and destructor (linking to the main window, locking).
class CAutomationObject {
public:
    virtual ~CAutomationObject() = default;
};

// ------------------------------------------------------------ the server
class CAutomationServer {
public:
    using CreateFunction = std::function<std::unique_ptr<CAutomationObject>()>;

    // multipleInstances: each registration serves one creation.
    CAutomationServer(CreateFunction create, bool multipleInstances);
    ~CAutomationServer();   // revokes; objects still held are destroyed
    CAutomationServer(const CAutomationServer&) = delete;
    CAutomationServer& operator=(const CAutomationServer&) = delete;

    // Connects to the session bus (the bus that started us, when a client
    // did), publishes the factory, owns the name and serves from `loop`.
    // False, with the reason in *error, when any of it fails.
    bool RegisterRunning(Backend* loop, std::string* error = nullptr);
    // Stops serving: unwatches, gives up the name, closes the connection and
    // destroys the objects still held.
    void Revoke();

    bool IsRegistered() const;
    bool OwnsName() const;
    std::size_t ObjectCount() const;

    // Runs the bus work waiting on the connection (the loop's callback).
    void Dispatch();

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// ------------------------------------------------------------ the service file
// $XDG_DATA_HOME/dbus-1/services/Velmora.Application.service (default
// ~/.local/share/...): how the bus starts the program for a client.
std::string ServiceFilePath();
// The file's text for an executable: Exec is the path, quoted for the bus's
// command-line rules where needed, followed by -Automation. Empty when the
// path cannot be written there (a line break in it).
std::string ServiceFileText(const std::string& executable);
// Writes (refreshes) the file for `executable` crash-safely, its folder
// created on demand. False with the reason in *error when it cannot.
bool WriteServiceFile(const std::string& path, const std::string& executable, std::string* error = nullptr);
// The running program's own executable (/proc/self/exe); empty if unknown.
std::string OwnExecutable();

}  // namespace automation
