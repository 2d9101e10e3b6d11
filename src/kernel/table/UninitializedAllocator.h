#pragma once

#include <memory>
#include <new>
#include <utility>

// An allocator for std::vector whose resize(n) leaves new elements of a trivial type unset,
// while resize(n, value) still fills: a large buffer that is written whole anyway is then not
// cleared first, which would touch every page twice.
template <typename T>
class TUninitializedAllocator : public std::allocator<T> {
public:
    template <typename U>
    struct rebind {
        using other = TUninitializedAllocator<U>;
    };

    TUninitializedAllocator() = default;
    template <typename U>
    TUninitializedAllocator(const TUninitializedAllocator<U>&) noexcept
    {
    }

    template <typename U>
    void construct(U* APointer) noexcept
    {
        ::new (static_cast<void*>(APointer)) U;
    }
    template <typename U, typename... TArgs>
    void construct(U* APointer, TArgs&&... AArgs)
    {
        ::new (static_cast<void*>(APointer)) U(std::forward<TArgs>(AArgs)...);
    }
};
