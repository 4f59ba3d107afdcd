// The parts of the automation server that need no bus: the lock count with
// its release-all rule, and the service file's text.
#include <gtest/gtest.h>

#include "platform/shell/automation.h"
#include "tests/fuzz/corpus_replay.h"
#include "tests/fuzz/fuzz_entries.h"

namespace {

TEST(AutomationLockTest, LastUnlockEndsOnlyAProgramAClientStarted) {
    int calls = 0;
    automation::SetReleaseAllHandler([&calls] { ++calls; });
    // Started by a client: the last unlock runs the handler once and hands
    // the program to the user.
    automation::SetUserControl(false);
    automation::LockApp();
    automation::LockApp();
    automation::UnlockApp();
    EXPECT_EQ(calls, 0);
    automation::UnlockApp();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(automation::UserControl());
    // Now the user's: objects coming and going change nothing more.
    automation::LockApp();
    automation::UnlockApp();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(automation::LockCount(), 0);
    automation::SetReleaseAllHandler(nullptr);
}

TEST(ServiceFileTest, ExecQuotesWhatTheBusWouldSplit) {
    struct Case { const char* executable; const char* exec; };
    const Case cases[] = {
        {"/usr/bin/diary", "/usr/bin/diary"},
        {"/opt/velmora-1.0/bin/diary", "/opt/velmora-1.0/bin/diary"},
        {"/home/a b/diary", "'/home/a b/diary'"},
        {"/home/it's/diary", "'/home/it'\\\\''s/diary'"},
        {"/home/back\\slash/diary", "'/home/back\\\\slash/diary'"},
        {"/x/$HOME\"/diary", "'/x/$HOME\"/diary'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(automation::ServiceFileText(c.executable),
                  std::string("[D-BUS Service]\nName=Velmora.Application\nExec=") + c.exec + " -Automation\n");
    EXPECT_EQ(automation::ServiceFileText("/a\nExec=/bin/evil"), "");
    EXPECT_EQ(automation::ServiceFileText(""), "");
}

// The call table's fuzz seeds: a holder's calls, another connection's,
// watches that fail, holders leaving.
TEST(AutomationFuzzCorpus, SeedsReplay) { EXPECT_GT(ReplayCorpus("automation_call", FuzzAutomationCalls), 0u); }

}  // namespace
