// Replays a fuzz target's seed corpus through the same entry function the
// fuzzer calls, so every build checks the seeds without a fuzzing compiler.
// The test target defines VELMORA_FUZZ_CORPUS as tests/fuzz/corpus.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The number of seeds replayed from corpus/<target>.
inline size_t ReplayCorpus(const std::string& target, int (*entry)(const std::uint8_t*, size_t)) {
    const std::filesystem::path dir = std::filesystem::path(VELMORA_FUZZ_CORPUS) / target;
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream f(e.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(e.path().string());
        EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
        ++files;
    }
    return files;
}
