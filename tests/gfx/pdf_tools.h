// Reading a written PDF back with the PDF tools a user would use
// (pdftotext, pdfinfo, pdffonts), and where tests put their files.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pdftest {

// What a command prints on its standard output.
inline std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
    return out;
}

inline bool HaveTools() { return std::system("command -v pdftotext >/dev/null && command -v pdfinfo >/dev/null") == 0; }

inline std::string Text(const std::string& pdf) { return Output("pdftotext -layout '" + pdf + "' - 2>/dev/null"); }

inline int Pages(const std::string& pdf) {
    const std::string info = Output("pdfinfo '" + pdf + "' 2>/dev/null");
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// A file name in the tests' output folder (or /tmp).
inline std::string OutputFile(const std::string& name) {
    const char* dir = std::getenv("VELMORA_TEST_OUTPUT");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name;
}

}  // namespace pdftest
