// The automation server on a session bus of the test's own, driven by a
// client as any program would drive it. The copies are started by the bus
// from the service file an ordinary start writes, like the real program's.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/shell/automation.h"
#include "tests/shell/private_bus.h"

// Handed to posix_spawn so the server inherits the variables this process set with setenv, such as
// VELMORA_AUTOMATION_LOG.
extern char** environ;

namespace {

constexpr char kName[] = "Velmora.Application";
constexpr char kFactory[] = "/Velmora/Application";
constexpr char kFactoryInterface[] = "Velmora.Application.Factory";
// Each test expects one exact error name, so an UnknownObject (nothing at that path for this
// caller) is told apart from an UnknownMethod or UnknownProperty (the object is there but lacks
// the member).
constexpr char kUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr char kUnknownObject[] = "org.freedesktop.DBus.Error.UnknownObject";
constexpr char kInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";

// Runs the test server as an ordinary start and returns its exit code.
int RunOrdinaryStart(const std::string& program) {
    pid_t pid;
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    // posix_spawn returns an error number instead of setting errno, and any failure becomes -1.
    // With argv holding only the program path, the server takes its ordinary-start branch and only
    // writes the service file.
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A server killed by a signal yields -1, so it cannot pass for a clean exit 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets a fresh bus, an empty log, the service file written by an ordinary start, and a
// connected client_.
class AutomationBusTest : public BusFixture {
protected:
    void SetUp() override {
        // The pid and test name keep the log apart from other test processes and from the previous
        // test, and removing it first makes every count start at zero.
        log_ = std::filesystem::temp_directory_path() /
               ("velmora-automation-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
        std::filesystem::remove(log_);
        // The daemon passes its environment on to the copies it starts.
        setenv("VELMORA_AUTOMATION_LOG", log_.c_str(), 1);
        // setenv has to come before StartBus, because a spawned daemon's environment is fixed when
        // it is spawned.
        ASSERT_NO_FATAL_FAILURE(StartBus());
        // The ordinary start runs once the bus exists and writes the service file the bus later
        // starts copies from; the first test checks that file's text.
        ASSERT_EQ(RunOrdinaryStart(VELMORA_TEST_SERVER), 0);
        ConnectClient();
    }
    void TearDown() override {
        BusFixture::TearDown();
        // Cleared so a later test's daemon only sees the log path its own SetUp sets.
        unsetenv("VELMORA_AUTOMATION_LOG");
        std::filesystem::remove(log_);
    }

    // "what pid value" lines the copies wrote.
    bool Logged(const std::string& what, pid_t pid, int value) {
        std::ifstream in(log_);
        std::string w;
        long p, v;
        while (in >> w >> p >> v)
            if (w == what && p == pid && v == value) return true;
        return false;
    }
    // Copies write their lines after the bus has replied, so this polls up to 500 times at 20 ms,
    // about ten seconds in total.
    bool WaitLogged(const std::string& what, pid_t pid, int value) {
        for (int i = 0; i < 500; ++i) {
            if (Logged(what, pid, value)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Counts the lines for one event across every pid; the comparison adds 1 for each match.
    int CountLogged(const std::string& what) {
        std::ifstream in(log_);
        std::string w;
        long p, v;
        int n = 0;
        while (in >> w >> p >> v) n += w == what;
        return n;
    }

    std::filesystem::path log_;
};

TEST_F(AutomationBusTest, OrdinaryStartWritesTheServiceFileForItsOwnPath) {
    std::ifstream in(bus_->servicesDir() / "Velmora.Application.service");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), std::string("[D-BUS Service]\nName=Velmora.Application\nExec=") + VELMORA_TEST_SERVER +
                              " -Automation\n");
    // A data folder that cannot hold the file: the start goes on unreported.
    std::ofstream(bus_->dir() / "plain-file") << "x";
    // A folder cannot be created beneath a regular file, so writing the service file fails, and
    // the start must still exit 0.
    setenv("XDG_DATA_HOME", (bus_->dir() / "plain-file" / "data").c_str(), 1);
    EXPECT_EQ(RunOrdinaryStart(VELMORA_TEST_SERVER), 0);
}

TEST_F(AutomationBusTest, ReleasingTheObjectEndsTheCopyTheClientStarted) {
    // Nobody owns the name after SetUp, because the ordinary start has exited, so the bus starts a
    // copy from the service file to answer this call.
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    // Object1 is the first and only object of a new copy.
    EXPECT_EQ(created.path, "/Velmora/Application/Object1");
    // answeredBy is the reply's sender, the copy's unique name; the daemon maps it to the pid the
    // log lines carry.
    pid_t copy = client_->ProcessOf(created.answeredBy);
    ASSERT_GT(copy, 0);
    EXPECT_TRUE(Logged("created", copy, 1));
    // One creation served: the name is free for the next copy.
    EXPECT_FALSE(client_->HasOwner(kName));

    CallResult released = client_->Release(created.path, created.answeredBy);
    EXPECT_TRUE(released.ok()) << released.error;
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
    EXPECT_TRUE(Logged("released", copy, 0));
    // "exit" is the last thing the copy's main writes, so it is polled for rather than read once.
    EXPECT_TRUE(WaitLogged("exit", copy, 0));
}

TEST_F(AutomationBusTest, ClientLeavingTheBusCountsAsRelease) {
    // The watcher stays connected so it can still query the bus after client_ has left.
    BusClient watcher(bus_->address());
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    pid_t copy = watcher.ProcessOf(created.answeredBy);
    // Closing the connection is the only release here; the copy must notice that its holder has
    // gone.
    client_->Leave();
    EXPECT_TRUE(watcher.WaitGone(created.answeredBy));
    EXPECT_TRUE(WaitLogged("released", copy, 0));
    EXPECT_TRUE(WaitLogged("exit", copy, 0));
}

TEST_F(AutomationBusTest, EachCreationIsServedByANewCopyAndOnlyItsHolderReleasesIt) {
    CallResult first = client_->CreateObject();
    // The first copy gave up the name after its creation, so this call is answered by a second
    // copy started by the bus.
    CallResult second = client_->CreateObject();
    ASSERT_TRUE(first.ok() && second.ok()) << first.error << " / " << second.error;
    EXPECT_NE(first.answeredBy, second.answeredBy);
    pid_t firstCopy = client_->ProcessOf(first.answeredBy);
    pid_t secondCopy = client_->ProcessOf(second.answeredBy);
    EXPECT_NE(firstCopy, secondCopy);
    EXPECT_EQ(CountLogged("created"), 2);

    BusClient other(bus_->address());
    // A release of someone else's object gets the same refusal as an unknown path, and the copy
    // keeps running.
    EXPECT_EQ(other.Release(first.path, first.answeredBy).error, "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_TRUE(client_->HasOwner(first.answeredBy));

    ASSERT_TRUE(client_->Release(first.path, first.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(first.answeredBy));
    // Ending the first copy leaves the second one serving, since each copy holds only its own
    // object.
    EXPECT_TRUE(client_->HasOwner(second.answeredBy));
    ASSERT_TRUE(client_->Release(second.path, second.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(second.answeredBy));
    EXPECT_TRUE(WaitLogged("exit", secondCopy, 0));
}

TEST_F(AutomationBusTest, TheObjectAnswersNoMethodAndNoProperty) {
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    struct Case { const char* interface; const char* member; const char* signature; const char* error; };
    const Case cases[] = {
        {"org.freedesktop.DBus.Properties", "Get", "s", kUnknownProperty},
        {"org.freedesktop.DBus.Properties", "GetAll", "s", kUnknownProperty},
        {"org.freedesktop.DBus.Properties", "Set", "s", kUnknownProperty},
        {"org.freedesktop.DBus.Introspectable", "Introspect", "", kUnknownMethod},
        {kFactoryInterface, "CreateObject", "", kUnknownMethod},
        {kFactoryInterface, "Release", "o", kUnknownMethod},
        {"Velmora.Application", "Visible", "", kUnknownMethod},
        {"", "Quit", "", kUnknownMethod},
    };
    for (const Case& c : cases) {
        // Calls go straight to the copy at the object path. An 'o' signature sends the object path
        // and 's' sends "Title"; with an empty signature Call appends nothing. An empty interface
        // is sent as no interface at all.
        CallResult r = client_->Call(created.answeredBy, created.path, c.interface, c.member, c.signature,
                                     c.signature[0] == 'o' ? created.path : "Title");
        EXPECT_EQ(r.error, c.error) << c.interface << "." << c.member;
    }
    // None of the refused calls ended the copy or dropped its object.
    EXPECT_TRUE(client_->HasOwner(created.answeredBy));
    EXPECT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
}

// A connection that did not create an object cannot reach it: to that
// connection the path holds nothing, whatever it calls there, and the holder
// keeps its object.
TEST_F(AutomationBusTest, AnotherConnectionCannotReachAClientsObject) {
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    pid_t copy = client_->ProcessOf(created.answeredBy);
    BusClient other(bus_->address());
    struct Case { const char* path; const char* interface; const char* member; const char* signature; const char* error; };
    // A null path means the object's own path. There the other connection gets UnknownObject for
    // everything, Release included, while the factory path still answers it with InvalidArgs or
    // AccessDenied.
    const Case cases[] = {
        {nullptr, "org.freedesktop.DBus.Properties", "Get", "s", kUnknownObject},
        {nullptr, "org.freedesktop.DBus.Properties", "GetAll", "s", kUnknownObject},
        {nullptr, "org.freedesktop.DBus.Properties", "Set", "s", kUnknownObject},
        {nullptr, "org.freedesktop.DBus.Introspectable", "Introspect", "", kUnknownObject},
        {nullptr, kFactoryInterface, "Release", "o", kUnknownObject},
        {nullptr, "Velmora.Application", "Quit", "", kUnknownObject},
        {nullptr, "", "Visible", "b", kUnknownObject},
        {kFactory, kFactoryInterface, "Release", "o", kInvalidArgs},
        {kFactory, kFactoryInterface, "Release", "s", kInvalidArgs},
        // This copy has served its one creation: no second object on its window.
        {kFactory, kFactoryInterface, "CreateObject", "", kAccessDenied},
    };
    for (const Case& c : cases) {
        CallResult r = other.Call(created.answeredBy, c.path ? c.path : created.path, c.interface, c.member, c.signature,
                                  c.signature[0] == 'o' || c.signature[0] == 's' ? created.path : "1");
        EXPECT_EQ(r.error, c.error) << (c.path ? c.path : "object") << " " << c.interface << "." << c.member;
    }
    // No call from the other connection released the object or created a second one.
    EXPECT_FALSE(Logged("released", copy, 0));
    EXPECT_EQ(CountLogged("created"), 1);
    // The holder's object is whole: it answers its holder as before, and
    // only the holder's release ends the copy.
    EXPECT_EQ(client_->Call(created.answeredBy, created.path, "org.freedesktop.DBus.Properties", "Get", "s", "x").error,
              kUnknownProperty);
    EXPECT_TRUE(client_->HasOwner(created.answeredBy));
    ASSERT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(WaitLogged("released", copy, 0));
    EXPECT_TRUE(WaitLogged("exit", copy, 0));
}

TEST_F(AutomationBusTest, TheFactoryDescribesItsTwoMethods) {
    // This call to the name starts a copy; the CreateObject count below shows that introspection
    // alone creates nothing.
    CallResult r = client_->Call(kName, kFactory, "org.freedesktop.DBus.Introspectable", "Introspect", "", "");
    ASSERT_TRUE(r.ok()) << r.error;
    // The match is an exact substring, so any change in the generated XML's spacing or attribute
    // order fails it.
    EXPECT_NE(r.text.find("<method name=\"CreateObject\"><arg type=\"o\" direction=\"out\"/></method>"), std::string::npos)
        << r.text;
    EXPECT_NE(r.text.find("<method name=\"Release\"><arg type=\"o\" direction=\"in\"/></method>"), std::string::npos);
    EXPECT_EQ(CountLogged("created"), 0);
}

// Calls that are not exactly CreateObject() or Release(o) of one's own
// object: every one fails, none creates anything, and the copy the first of
// them started keeps serving.
TEST_F(AutomationBusTest, MalformedCallsAreRefusedAndNeverHarmTheServer) {
    // 4 << 20 is 4194304 bytes.
    const std::string huge(4 << 20, 'x');
    struct Case { std::string path, interface, member, signature, text; };
    std::vector<Case> cases = {
        {kFactory, kFactoryInterface, "CreateObject", "s", "extra"},
        {kFactory, kFactoryInterface, "CreateObject", "i", "7"},
        {kFactory, kFactoryInterface, "CreateObject", "ay", huge},
        {kFactory, kFactoryInterface, "CreateObject", "s", huge},
        {kFactory, kFactoryInterface, "Release", "", ""},
        {kFactory, kFactoryInterface, "Release", "s", "/Velmora/Application/Object1"},
        {kFactory, kFactoryInterface, "Release", "o", "/Velmora/Application/Object1"},
        {kFactory, kFactoryInterface, "Release", "o", "/" + std::string(200000, 'a')},
        {kFactory, kFactoryInterface, "Release", "t", "18446744073709551615"},
        {kFactory, kFactoryInterface, "Destroy", "", ""},
        {kFactory, "Velmora.Application.Factory2", "CreateObject", "", ""},
        {kFactory, "org.freedesktop.DBus.Properties", "Get", "s", kFactoryInterface},
        {"/Velmora/Application/Object1", kFactoryInterface, "CreateObject", "", ""},
        {"/Velmora/Application/Object0", "org.freedesktop.DBus.Properties", "Get", "s", "x"},
        {"/", kFactoryInterface, "CreateObject", "", ""},
        {"/Velmora", kFactoryInterface, "CreateObject", "", ""},
        {"/Velmora/Application/x/y", kFactoryInterface, "Release", "o", "/Velmora/Application/Object1"},
    };
    // A fixed seed makes the 300 generated cases the same on every run.
    std::mt19937 random(20261212);
    const char* paths[] = {kFactory, "/", "/Velmora/Application/Object1", "/a/b/c", "/Velmora/Application/Object"};
    const char* interfaces[] = {kFactoryInterface, "", "org.example.Other", "Velmora.Application"};
    const char* signatures[] = {"", "s", "o", "i", "u", "t", "b", "ay"};
    for (int i = 0; i < 300; ++i) {
        // random() % 12 gives 0 to 11, so member names are 1 to 12 capital letters.
        std::string member(1 + random() % 12, 'a');
        for (char& c : member) c = char('A' + random() % 26);
        // About one case in three gets 1 to 70000 bytes of text; the rest get 0 to 39.
        std::string text(random() % 3 == 0 ? 1 + random() % 70000 : random() % 40, 'z');
        // An 'o' argument must be a valid object path or the client library refuses to build the
        // message, so these get Object0 to Object4 and actually reach the server.
        if (signatures[i % 8] == std::string("o")) text = "/Velmora/Application/Object" + std::to_string(random() % 5);
        // i % 8 picks the signature, so over 300 cases the first four signatures appear 38 times
        // and the last four 37 times.
        cases.push_back({paths[random() % 5], interfaces[random() % 4], member, signatures[i % 8], text});
    }

    std::string server;
    for (const Case& c : cases) {
        // Every call goes to the name. The first one starts a copy, and since none succeeds, that
        // copy keeps the name and serves all the rest.
        CallResult r = client_->Call(kName, c.path, c.interface, c.member, c.signature, c.text);
        EXPECT_FALSE(r.ok()) << c.path << " " << c.interface << "." << c.member << "(" << c.signature << ")";
        if (server.empty()) server = r.answeredBy;
    }
    EXPECT_EQ(CountLogged("created"), 0);
    // The copy the first call started still owns the name and still serves.
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    EXPECT_EQ(CountLogged("created"), 1);
    EXPECT_EQ(CountLogged("exit"), 0);
    EXPECT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
}

TEST_F(AutomationBusTest, AServiceFileForAPathWithSpacesQuotesAndBackslashesStartsTheProgram) {
    std::filesystem::path odd = bus_->dir() / "it's a \"test\" $HOME \\ folder";
    std::filesystem::create_directories(odd);
    // The link's name contains a space, so the Exec line only works if it is quoted.
    std::filesystem::create_symlink(VELMORA_TEST_SERVER, odd / "server copy");
    std::string error;
    // This overwrites the service file the ordinary start wrote in SetUp.
    ASSERT_TRUE(automation::WriteServiceFile((bus_->servicesDir() / "Velmora.Application.service").string(),
                                             (odd / "server copy").string(), &error))
        << error;
    // ReloadConfig makes the daemon read its service folder again, so the next start uses the new
    // Exec line.
    ASSERT_TRUE(client_->ReloadServices());
    CallResult created = client_->CreateObject();
    ASSERT_TRUE(created.ok()) << created.error;
    EXPECT_TRUE(client_->Release(created.path, created.answeredBy).ok());
    EXPECT_TRUE(client_->WaitGone(created.answeredBy));
}

}  // namespace
