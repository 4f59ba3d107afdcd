#include "grid/bigblocks.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

namespace gridmem {

namespace {
size_t g_blocks = 0;   // single UI thread, as the pools
}  // namespace

size_t BigBlockBytes() {
    return g_blocks * kBigBlockBytes;
}

void* AllocateBigBlock() {
    // Twice the size, then the unaligned ends are unmapped: the huge page
    // needs a block aligned to its size.
    const size_t span = 2 * kBigBlockBytes;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kBigBlockBytes - 1) & ~uintptr_t(kBigBlockBytes - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const uintptr_t end = start + span;
    if (end > aligned + kBigBlockBytes) ::munmap(reinterpret_cast<void*>(aligned + kBigBlockBytes),
                                                 end - aligned - kBigBlockBytes);
    void* block = reinterpret_cast<void*>(aligned);
    ++g_blocks;
    ::madvise(block, kBigBlockBytes, MADV_HUGEPAGE);   // a hint: ordinary pages serve if refused
    return block;
}

// Pieces up to kMaxSmall bytes come from size classes of 8 bytes carved out of
// large blocks: no per-piece heap header, and freed slots are reused by the
// next piece of that class. When the last piece goes, the blocks are carved
// again from the start, so pieces made anew lie in the order they were made.
// Single UI thread, so no locking.
namespace {

constexpr size_t kGranule = 8;
constexpr size_t kMaxSmall = 512;
constexpr size_t kBlockBytes = gridmem::kBigBlockBytes;

struct SmallArena {
    // The freed pieces of each class, by address. They are kept here and not
    // linked through the pieces themselves, so freeing a piece never reaches
    // its memory: removing many rows then reads no text at all.
    std::vector<void*> free[kMaxSmall / kGranule + 1];
    std::vector<unsigned char*> blocks;
    size_t block = 0;   // the block being carved: blocks[block], when there is one
    unsigned char* cursor = nullptr;
    size_t left = 0;
    size_t freeListBytes = 0;
    size_t live = 0;

    static size_t ClassOf(size_t bytes) { return (bytes + kGranule - 1) / kGranule; }

    void* take(size_t bytes) {
        ++live;
        const size_t k = ClassOf(bytes);
        if (std::vector<void*>& freed = free[k]; !freed.empty()) {
            void* p = freed.back();
            freed.pop_back();
            // The next piece of this class is asked for now, so it is at
            // hand when it is written: freed pieces lie all over the arena.
            if (!freed.empty()) __builtin_prefetch(freed.back(), 1);
            freeListBytes -= k * kGranule;
            return p;
        }
        const size_t size = k * kGranule;
        if (left < size) {
            // The tail of a block too short for this piece stays unused until
            // the arena starts over.
            if (cursor) ++block;
            if (block == blocks.size()) blocks.push_back(static_cast<unsigned char*>(AllocateBigBlock()));
            cursor = blocks[block];
            left = kBlockBytes;
        }
        void* p = cursor;
        cursor += size;
        left -= size;
        return p;
    }
    void give(void* p, size_t bytes) {
        if (--live == 0) {
            for (std::vector<void*>& freed : free) freed = {};
            freeListBytes = 0;
            block = 0;
            cursor = nullptr;
            left = 0;
            return;
        }
        const size_t k = ClassOf(bytes);
        // Freeing runs in destructors: when there is no memory to list the
        // piece, it stays unused until the arena starts over.
        try {
            free[k].push_back(p);
        } catch (const std::bad_alloc&) {
            return;
        }
        freeListBytes += k * kGranule;
    }
    size_t freeBytes() const {
        const size_t untouched = cursor ? blocks.size() - block - 1 : blocks.size() - block;
        return freeListBytes + left + untouched * kBlockBytes;
    }
};

// Rows have an arena of their own: a pass along the rows then finds the
// row objects side by side instead of spread among their texts.
SmallArena& Arena(Pieces kind) {
    static SmallArena* texts = new SmallArena();   // pieces may outlive statics
    static SmallArena* rows = new SmallArena();
    return kind == Pieces::Rows ? *rows : *texts;
}

constexpr size_t kArenaLimit = kSanitized ? 0 : kMaxSmall;

}  // namespace

void* Allocate(size_t bytes, Pieces kind) {
    if (bytes <= kArenaLimit) return Arena(kind).take(bytes);
    void* p = std::malloc(bytes);
    if (!p) throw std::bad_alloc();
    return p;
}

void Release(void* p, size_t bytes, Pieces kind) {
    if (bytes <= kArenaLimit) Arena(kind).give(p, bytes);
    else std::free(p);
}

size_t SmallFreeBytes() {
    return Arena(Pieces::Texts).freeBytes() + Arena(Pieces::Rows).freeBytes();
}

}  // namespace gridmem
