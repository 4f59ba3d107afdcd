// The diary and colour loaders' fuzz seeds, replayed in every build.
#include <gtest/gtest.h>

#include "tests/fuzz/corpus_replay.h"
#include "tests/fuzz/fuzz_entries.h"

TEST(FuzzCorpus, DiaryLoaderSeedsReplay) { EXPECT_GT(ReplayCorpus("diary_load", FuzzDiaryLoad), 0u); }
TEST(FuzzCorpus, ColourLoaderSeedsReplay) { EXPECT_GT(ReplayCorpus("colour_load", FuzzColourLoad), 0u); }
