// Memory for the grid's cells, texts and rows. At diary scale they fill a
// hundred megabytes and a pass along the rows reaches them in no particular
// order, so with ordinary pages nearly every access also misses the
// processor's address cache; they come from blocks backed by huge pages
// where the system gives them.
#pragma once

#include <cstddef>

#include "platform/base/sanitizer.h"

namespace gridmem {

// Under the address sanitizer every cell, text and row is its own
// allocation, so a use after free is caught rather than hidden by reuse,
// and the leak check sees every piece.
inline constexpr bool kSanitized = kAddressSanitizer;

// Bytes in one block (a huge page).
inline constexpr size_t kBigBlockBytes = size_t(2) << 20;

// A fresh block of kBigBlockBytes, aligned to its size; throws std::bad_alloc.
// Blocks are never given back: the pools keep them for the next cells.
void* AllocateBigBlock();
// Bytes of every block handed out so far (they lie outside the heap's own
// accounting).
size_t BigBlockBytes();

// Small pieces: up to 512 bytes from the arena of their kind, larger ones
// from the heap. `bytes` and `kind` must be the same at both calls.
enum class Pieces { Texts, Rows };
void* Allocate(size_t bytes, Pieces kind);
void Release(void* p, size_t bytes, Pieces kind);
// Bytes of the arenas' blocks not holding a piece.
size_t SmallFreeBytes();

}  // namespace gridmem
