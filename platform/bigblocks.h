// Large blocks of the heaps that hold rows: a row store's chunk is a block of
// about 1 MiB, and a data object takes one as soon as it holds a row.
//
// Without AddressSanitizer these are the C library's malloc, calloc and free,
// as tuned for rows (the heap of data objects sets the mapping threshold).
// Under AddressSanitizer its allocator maps every block past 128 KiB afresh,
// marks the block's whole shadow, and unmaps it again once it leaves the
// quarantine: a program that makes thousands of small data objects faults
// in a new 1 MiB block and its shadow for each. There a freed large block is
// kept instead, poisoned (a read or write of it is reported as a use after
// poisoning, as a use after free would be), and handed out again only once
// 32 MiB of other large blocks were freed after it, like the sanitizer's own
// quarantine; at most 128 MiB are kept, the oldest going back to the
// allocator first. Large blocks are made in steps of 64 KiB, so that chunks
// of rows of every row size fit one another's blocks; the bytes past the
// size asked for stay poisoned.
#pragma once

#include <cstddef>

// Defined in a build with AddressSanitizer (GCC's and Clang's ways of saying so).
#if defined(__SANITIZE_ADDRESS__)
#define TLY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TLY_ASAN 1
#endif
#endif

namespace plt {

// Blocks from this size on go through the keeping under AddressSanitizer.
constexpr size_t kBigBlockBytes = 128 * 1024;

// A block of `size` bytes (1 for 0), zero-filled when asked; null when memory
// is short. Freed with FreeBlock (or with free: a block is the C library's).
void* AllocBlock(size_t size, bool zero);
// Frees a block of the C library's heap (null: nothing).
void FreeBlock(void* block);

// How many freed large blocks are kept, and their bytes (0 without
// AddressSanitizer).
size_t KeptBigBlocks(size_t* bytes = nullptr);

}  // namespace plt
