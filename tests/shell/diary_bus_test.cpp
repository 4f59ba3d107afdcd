// The real program as an automation server: the bus starts `diary
// -Automation` from its service file without a display, so the copy runs on
// the virtual screen, and ends when its client lets go, writing its colour
// file as at every end of its window.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "platform/shell/automation.h"
#include "tests/shell/private_bus.h"

namespace {

class DiaryBusTest : public BusFixture {
protected:
    void SetUp() override {
        // The copies the daemon starts inherit its environment: no display,
        // and the data folder of the bus's own directory.
        unsetenv("DISPLAY");
        ASSERT_NO_FATAL_FAILURE(StartBus());
        std::string error;
        ASSERT_TRUE(automation::WriteServiceFile((bus_->servicesDir() / "Velmora.Application.service").string(),
                                                 VELMORA_DIARY_PROGRAM, &error))
            << error;
        ConnectClient();
    }
    // The program writes its colour file when its window is destroyed.
    bool WaitColourFile() {
        for (int i = 0; i < 500; ++i) {
            if (std::filesystem::exists(bus_->dataHome() / "velmora" / "DiaryColor.tmp")) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

TEST_F(DiaryBusTest, ACopyStartedByAClientEndsWhenTheClientReleasesItsObject) {
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    EXPECT_EQ(created.path, "/Velmora/Application/Object1");
    EXPECT_FALSE(client_->HasOwner("Velmora.Application")) << "one creation per copy";
    EXPECT_EQ(client_->Call(created.answeredBy, created.path, "org.freedesktop.DBus.Properties", "Get", "s", "Title")
                  .error,
              "org.freedesktop.DBus.Error.UnknownProperty");
    EXPECT_FALSE(std::filesystem::exists(bus_->dataHome() / "velmora" / "DiaryColor.tmp"));
    ASSERT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
    EXPECT_TRUE(WaitColourFile());
}

// Calls from a connection that did not create the object find nothing there
// and leave the copy alone: its window is not closed (no colour file yet) and
// the holder's release still ends it.
TEST_F(DiaryBusTest, AnotherConnectionsCallsNeverReachTheWindow) {
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    BusClient other(bus_->address());
    struct Case { const char* interface; const char* member; const char* signature; };
    const Case cases[] = {
        {"org.freedesktop.DBus.Properties", "Set", "s"},
        {"org.freedesktop.DBus.Properties", "GetAll", "s"},
        {"Velmora.Application", "Close", ""},
        {"Velmora.Application.Factory", "Release", "o"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(other.Call(created.answeredBy, created.path, c.interface, c.member, c.signature, created.path).error,
                  "org.freedesktop.DBus.Error.UnknownObject")
            << c.interface << "." << c.member;
    EXPECT_EQ(other.Release(created.path, created.answeredBy).error, "org.freedesktop.DBus.Error.InvalidArgs");
    // Nor can it link an object of its own to this copy's window.
    EXPECT_EQ(other.CreateObject(created.answeredBy.c_str()).error, "org.freedesktop.DBus.Error.AccessDenied");
    other.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(client_->HasOwner(created.answeredBy));
    EXPECT_FALSE(std::filesystem::exists(bus_->dataHome() / "velmora" / "DiaryColor.tmp"));
    ASSERT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
    EXPECT_TRUE(WaitColourFile());
}

TEST_F(DiaryBusTest, EachObjectHasACopyOfItsOwnAndLeavingTheBusEndsThemAll) {
    BusClient watcher(bus_->address());
    CallResult first = client_->CreateObject();
    CallResult second = client_->CreateObject();
    ASSERT_TRUE(first.ok() && second.ok()) << first.error << " / " << second.error;
    EXPECT_NE(watcher.ProcessOf(first.answeredBy), watcher.ProcessOf(second.answeredBy));
    client_->Leave();
    EXPECT_TRUE(watcher.WaitGone(first.answeredBy));
    EXPECT_TRUE(watcher.WaitGone(second.answeredBy));
    EXPECT_TRUE(WaitColourFile());
}

}  // namespace
