#pragma once

#include <cstddef>
#include <new>
#include <vector>

// Buffers for the steps of a long task. A large one is taken straight from the system and
// given back whole when freed: the C library's heap would keep it as free room among the data
// that outlives it, which later steps cannot always use, so the resident memory would stay at
// the sum of every step's buffers. A large buffer asked for zeroed costs only the pages that
// are written, since fresh pages read zero. Small buffers come from the heap.
void* AllocateBuffer(std::size_t ABytes, bool AZeroed);
// Buffers at least this large come from the system.
constexpr std::size_t LargeBufferBytes = std::size_t(1) << 20;
void FreeBuffer(void* ABuffer, std::size_t ABytes) noexcept;

// An allocator for std::vector whose buffers come from AllocateBuffer, and whose resize(n)
// leaves new elements of a trivial type unset (resize(n, value) still fills): a buffer that is
// written whole anyway is not cleared first, which would touch every page twice.
template <typename T>
class TBufferAllocator {
public:
    using value_type = T;

    TBufferAllocator() = default;
    template <typename U>
    TBufferAllocator(const TBufferAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t ACount)
    {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(AllocateBuffer(ACount * sizeof(T), false));
    }
    void deallocate(T* APointer, std::size_t ACount) noexcept { FreeBuffer(APointer, ACount * sizeof(T)); }

    template <typename U>
    void construct(U* APointer) noexcept
    {
        ::new (static_cast<void*>(APointer)) U;
    }
    template <typename U, typename... TArgs>
    void construct(U* APointer, TArgs&&... AArgs)
    {
        ::new (static_cast<void*>(APointer)) U(static_cast<TArgs&&>(AArgs)...);
    }

    template <typename U>
    bool operator==(const TBufferAllocator<U>&) const noexcept
    {
        return true;
    }
};

// Gives the free memory that the heap holds back to the system, once a step has freed much.
void ReleaseFreeMemory();

// A buffer of a fixed number of elements of a trivial type from AllocateBuffer, left unset,
// and given back when it goes.
template <typename T>
class TBuffer {
public:
    TBuffer() = default;
    explicit TBuffer(std::size_t ACount)
        : FData(static_cast<T*>(AllocateBuffer(ACount * sizeof(T), false))), FCount(ACount)
    {
    }
    ~TBuffer() { FreeBuffer(FData, FCount * sizeof(T)); }
    TBuffer(TBuffer&& AOther) noexcept : FData(AOther.FData), FCount(AOther.FCount)
    {
        AOther.FData = nullptr;
        AOther.FCount = 0;
    }
    TBuffer& operator=(TBuffer&& AOther) noexcept
    {
        if (this != &AOther) {
            FreeBuffer(FData, FCount * sizeof(T));
            FData = AOther.FData;
            FCount = AOther.FCount;
            AOther.FData = nullptr;
            AOther.FCount = 0;
        }
        return *this;
    }
    TBuffer(const TBuffer&) = delete;
    TBuffer& operator=(const TBuffer&) = delete;

    T* Data() const { return FData; }
    T& operator[](std::size_t AIndex) const { return FData[AIndex]; }

private:
    T* FData = nullptr;
    std::size_t FCount = 0;
};

// A vector for large data of one step, or for large data written whole.
template <typename T>
using TBufferVector = std::vector<T, TBufferAllocator<T>>;
