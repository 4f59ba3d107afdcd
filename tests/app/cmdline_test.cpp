// The switches of the diary's command line.
#include <gtest/gtest.h>

#include "app/cmdline.h"

TEST(CommandLine, AutomationSwitchesInAnyCaseAfterDashOrSlash) {
    struct Case {
        std::vector<const char*> argv;
        bool automation;
        std::vector<std::string> rest;
    };
    // Each case gives the argv, whether an automation switch was seen, and the arguments left
    // over. A switch is "automation" or "embedding" in any case, after a single '-' or '/', and
    // only as the whole argument.
    const Case cases[] = {
        {{"diary"}, false, {"diary"}},
        {{"diary", "-automation"}, true, {"diary"}},
        {{"diary", "/AUTOMATION"}, true, {"diary"}},
        {{"diary", "-Embedding", "x"}, true, {"diary", "x"}},
        {{"diary", "/embedding"}, true, {"diary"}},
        {{"diary", "automation"}, false, {"diary", "automation"}},      // no switch character
        {{"diary", "--automation"}, false, {"diary", "--automation"}},  // not the word itself
        {{"diary", "-automationx"}, false, {"diary", "-automationx"}},
        // A value is never taken for a switch.
        {{"diary", "--data-dir", "/automation"}, false, {"diary", "--data-dir", "/automation"}},
    };
    for (const Case& c : cases) {
        // Traces by the first argument after the program name, or "plain" when there is none.
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "plain");
        const DiaryCommandLine cmd = ParseCommandLine(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(cmd.automation, c.automation);
        EXPECT_EQ(cmd.rest, c.rest);
        // None of these command lines is an error, switch or not.
        EXPECT_TRUE(cmd.error.empty());
    }
}

TEST(CommandLine, DataDirAndScreenshot) {
    const char* full[] = {"diary", "--data-dir", "/d", "--screenshot", "/s.png"};
    DiaryCommandLine cmd = ParseCommandLine(5, full);
    EXPECT_EQ(cmd.dataDir, "/d");
    EXPECT_EQ(cmd.screenshot, "/s.png");
    EXPECT_TRUE(cmd.error.empty());

    // A switch that needs a value but ends the line sets an error and leaves the field empty.
    const char* dangling[] = {"diary", "--screenshot"};
    cmd = ParseCommandLine(2, dangling);
    EXPECT_FALSE(cmd.error.empty());
    EXPECT_TRUE(cmd.screenshot.empty());
}
