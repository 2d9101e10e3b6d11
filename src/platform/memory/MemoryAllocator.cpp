#include "MemoryAllocator.h"

#include "LargeBuffers.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// By default every thread that allocates may get an arena of its own (up to eight per core),
// and memory freed in one arena serves no other: the buffers of a load's worker threads then
// stay spread over many arenas, which raises the peak and makes every later load fault in
// fresh pages. Few arenas let the next load reuse what the last one freed.
constexpr int ArenaCount = 2;

}  // namespace

void ConfigureMemoryAllocator()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, ArenaCount);
    // Large blocks come from the system and go back to it when freed, as the large buffers do.
    // Left to itself the allocator raises this threshold to the size of the first large block
    // freed and keeps the later ones in the heap, where their memory stays resident after the
    // step that used them: a workbook's read-ahead chunks, a load's lists and orderings.
    mallopt(M_MMAP_THRESHOLD, int(LargeBufferBytes));
#endif
}
