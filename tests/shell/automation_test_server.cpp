// A stand-in program for the automation tests: it starts like the diary does
// (an ordinary start writes the service file; -Automation or -Embedding owns
// the name) and runs the platform's message loop on the virtual screen, so
// the bus side is tested as the program uses it, without its window.
//
//   automation_test_server [-Automation | /Embedding | ...]
// Exit code 0 when the loop ended because the last object was released.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

#include "platform/backend/backend.h"
#include "platform/shell/automation.h"
#include "platform/win/user.h"

namespace {

// Lines for the tests when VELMORA_AUTOMATION_LOG names a file: the bus
// starts us, so our exit code is not theirs to see.
void Log(const char* what, int value) {
    const char* path = std::getenv("VELMORA_AUTOMATION_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "a")) {
        std::fprintf(f, "%s %d %d\n", what, int(getpid()), value);
        std::fclose(f);
    }
}

class TestObject : public automation::CAutomationObject {
public:
    TestObject() {
        automation::LockApp();
        Log("created", int(automation::LockCount()));
    }
    ~TestObject() override {
        automation::UnlockApp();
        Log("released", int(automation::LockCount()));
    }
};

bool IsAutomationSwitch(const char* arg) {
    if (arg[0] != '-' && arg[0] != '/') return false;
    return strcasecmp(arg + 1, "Automation") == 0 || strcasecmp(arg + 1, "Embedding") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool byClient = argc > 1 && IsAutomationSwitch(argv[1]);
    if (!byClient) {
        // An ordinary start: refresh the service file, failure unreported.
        automation::WriteServiceFile(automation::ServiceFilePath(), automation::OwnExecutable());
        return 0;
    }
    std::unique_ptr<Backend> backend = CreateHeadlessBackend();
    InitWindowSystem(backend.get());
    automation::SetUserControl(false);
    automation::SetReleaseAllHandler([] { PostQuitMessage(0); });
    automation::CAutomationServer server([] { return std::make_unique<TestObject>(); }, true);
    std::string error;
    if (!server.RegisterRunning(backend.get(), &error)) {
        std::fprintf(stderr, "test server: %s\n", error.c_str());
        ShutdownWindowSystem();
        return 2;
    }
    MSG msg;
    int r;
    while ((r = GetMessage(&msg)) > 0) DispatchMessage(&msg);
    server.Revoke();
    ShutdownWindowSystem();
    int code = r == 0 ? 0 : 3;
    Log("exit", code);
    return code;
}
