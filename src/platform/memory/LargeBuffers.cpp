/*
 * Hands out buffers by size: on Unix, buffers of at least LargeBufferBytes are mapped from the
 * system and unmapped when freed, and smaller ones come from the heap. FreeBuffer needs the size
 * given to AllocateBuffer so that it takes the same path.
 */
#include "LargeBuffers.h"

#include <cstdlib>

#if defined(__unix__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void* AllocateBuffer(std::size_t ABytes, bool AZeroed)
{
#if defined(__unix__)
    if (ABytes >= LargeBufferBytes) {
        void* buffer = mmap(nullptr, ABytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (buffer == MAP_FAILED)
            throw std::bad_alloc();
        return buffer;
    }
#endif
    // A size of zero asks for one byte, so a null result from the heap always means failure.
    void* buffer = AZeroed ? std::calloc(ABytes ? ABytes : 1, 1) : std::malloc(ABytes ? ABytes : 1);
    if (!buffer)
        throw std::bad_alloc();
    return buffer;
}

void FreeBuffer(void* ABuffer, std::size_t ABytes) noexcept
{
    if (!ABuffer)
        return;
#if defined(__unix__)
    if (ABytes >= LargeBufferBytes) {
        munmap(ABuffer, ABytes);
        return;
    }
#else
    (void)ABytes;
#endif
    std::free(ABuffer);
}

void ReleaseFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
