// The fuzz targets' bodies, shared by the libFuzzer programs and by the corpus
// replay that every build runs. Each returns 0 and aborts on a broken promise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Aborts, naming the promise, when `ok` is false: the fuzzer reports the input.
inline void FuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

// Any bytes as a diary file: the records read must write out and read back
// unchanged and undamaged.
int FuzzDiaryLoad(const std::uint8_t* data, size_t size);
// Any bytes as a colour file: whole values only, and a full file writes back
// as its first 16 bytes.
int FuzzColourLoad(const std::uint8_t* data, size_t size);
// Any bytes as a settings file (settings_fuzz_entry.cpp, linked with the
// settings store): a value written reads back, and the others stay as they were.
int FuzzSettingsRead(const std::uint8_t* data, size_t size);
// Any bytes as pasted or dropped text (paste_fuzz_entry.cpp, linked with the
// grid): the first two bytes choose the start cell of a grid with headings,
// read-only and editable cells. Only editable cells from the start cell on
// change, each to a trimmed field; nothing is added.
int FuzzPasteText(const std::uint8_t* data, size_t size);
// Any bytes as bus traffic for the automation server's call table
// (automation_fuzz_entry.cpp, linked with the automation code): calls from
// three connections and from none, connections leaving, turn ends and watches
// that fail. Only an object's holder reaches it or releases it; objects,
// locks and watches stay one to one; the program is let go once.
int FuzzAutomationCalls(const std::uint8_t* data, size_t size);
