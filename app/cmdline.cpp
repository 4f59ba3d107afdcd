/*
 * Splits the arguments into the automation flag, the data directory, the output files and the
 * leftover arguments. A switch that lacks its value is recorded as an error.
 */
#include "app/cmdline.h"

#include <cstring>
#include <strings.h>

#include "app/appdir.h"

bool IsSwitch(const std::string& arg, const char* word) {
    // Only one leading character is skipped, so "-automation" and "/EMBEDDING" match, but
    // "--Automation" does not.
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) return false;
    return ::strcasecmp(arg.c_str() + 1, word) == 0;
}

DiaryCommandLine ParseCommandLine(int argc, const char* const* argv) {
    DiaryCommandLine cmd;
    cmd.dataDir = DataDirArgument(argc, argv);
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool takesValue = arg == "--data-dir" || arg == "--screenshot" || arg == "--print";
        // A later switch that lacks its value overwrites the earlier error.
        if (takesValue && i + 1 >= argc) {
            cmd.error = arg + " needs a value";
            cmd.rest.push_back(arg);
            continue;
        }
        if (arg == "--screenshot") {
            cmd.screenshot = argv[++i];
            continue;
        }
        if (arg == "--print") {
            cmd.print = argv[++i];
            continue;
        }
        // The check i > 0 keeps argv[0], the program's name, from counting as a switch.
        if (i > 0 && (IsSwitch(arg, "Automation") || IsSwitch(arg, "Embedding"))) {
            cmd.automation = true;
            continue;
        }
        cmd.rest.push_back(arg);
        if (takesValue) cmd.rest.push_back(argv[++i]);   // a value is never a switch
    }
    return cmd;
}
