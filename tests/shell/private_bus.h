// A session bus of the test's own: dbus-daemon with a services folder in a
// temporary directory, and a small client on it. The client speaks to the
// bus directly, as any other program would.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

struct sd_bus;

class PrivateBus {
public:
    // Starts the daemon with XDG_DATA_HOME set to dataHome() (also for the
    // test itself, until the bus goes); address() is empty when it could not.
    PrivateBus();
    ~PrivateBus();   // stops the daemon and removes the directory
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const std::string& address() const { return address_; }
    const std::filesystem::path& dir() const { return dir_; }
    // Where the daemon looks for service files: <dir>/data/dbus-1/services,
    // so a program started with XDG_DATA_HOME=<dir>/data writes its file there.
    std::filesystem::path dataHome() const { return dir_ / "data"; }
    std::filesystem::path servicesDir() const { return dataHome() / "dbus-1" / "services"; }

private:
    std::filesystem::path dir_;
    std::string address_;
    pid_t daemon_ = -1;
};

// The outcome of one call: the error's name (empty on success), the path a
// CreateObject answered, a text answer and the unique name of the connection
// that answered.
struct CallResult {
    std::string error;
    std::string path;
    std::string answeredBy;
    std::string text;
    bool ok() const { return error.empty(); }
};

class BusClient {
public:
    explicit BusClient(const std::string& address);
    ~BusClient();   // leaving the bus
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    bool connected() const { return bus_ != nullptr; }
    void Leave();

    CallResult CreateObject(const char* destination = "Velmora.Application");
    CallResult Release(const std::string& path, const std::string& destination);
    // Any call with arguments of one basic type (signature "" or one letter
    // of s, o, i, u, t, b, or "ay" for bytes), for the refusal tests.
    CallResult Call(const std::string& destination, const std::string& path, const std::string& interface,
                    const std::string& member, const std::string& signature, const std::string& text);

    // Makes the daemon read its service files now (it notices changes by
    // itself, but a moment later).
    bool ReloadServices();
    // The process behind a unique name; -1 when it has none.
    pid_t ProcessOf(const std::string& uniqueName);
    bool HasOwner(const std::string& name);
    // Waits until `name` has no owner; false on timeout.
    bool WaitGone(const std::string& name, std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    sd_bus* bus_ = nullptr;
};

// A fixture with its own bus and one client on it. Start the bus first (the
// environment the daemon passes on is the test's at that moment), put the
// service file in place, then connect.
class BusFixture : public ::testing::Test {
protected:
    void StartBus() {
        bus_ = std::make_unique<PrivateBus>();
        ASSERT_FALSE(bus_->address().empty()) << "dbus-daemon did not start";
    }
    void ConnectClient() {
        client_ = std::make_unique<BusClient>(bus_->address());
        ASSERT_TRUE(client_->connected());
        ASSERT_TRUE(client_->ReloadServices());
    }
    void TearDown() override {
        client_.reset();
        bus_.reset();
    }

    std::unique_ptr<PrivateBus> bus_;
    std::unique_ptr<BusClient> client_;
};
