#include "MemoryAllocator.h"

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
#endif
}
