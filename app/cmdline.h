// The program's command line: the automation switches, where the data lives,
// and the screenshot mode.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct DiaryCommandLine {
    // "Automation" or "Embedding" after '-' or '/', in any case: started by an
    // automation client. The switch is taken out of `rest`.
    bool automation = false;
    std::optional<std::string> dataDir;   // --data-dir DIR
    std::string screenshot;               // --screenshot FILE.png
    std::string print;                    // --print FILE.pdf
    std::vector<std::string> rest;        // the arguments left, the program's name first
    std::string error;                    // a switch that lacks its value
};

DiaryCommandLine ParseCommandLine(int argc, const char* const* argv);

// Whether one argument is the switch `word` ("-word" or "/word", any case).
bool IsSwitch(const std::string& arg, const char* word);
