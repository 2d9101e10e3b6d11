/*
 * A small vector of TTimon pointers. While FCapacity is 1, the single pointer sits in the union
 * itself (FOne); otherwise FMany points to an allocated buffer of FCapacity places. Every growth
 * and shrink goes through Reallocate, which moves the pointers between the in-place slot and a
 * buffer. Free returns the list to the in-place state, and Take hands a buffer over on a move.
 * Size and capacity are 32-bit, so at most UINT32_MAX records fit. The list owns only its buffer,
 * never the records the pointers lead to.
 */
#pragma once

#include "KernelTypes.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// The records a cluster lists: a vector of record pointers that holds one record in place of
// a buffer. Most clusters of a column of distinct texts (notes, order numbers, e-mail
// addresses) list one record, and a buffer of their own would cost them more than the
// record and a second step through memory on every recount.
class TRecordList {
public:
    using value_type = TTimon*;
    using size_type = std::size_t;
    using iterator = TTimon**;
    using const_iterator = TTimon* const*;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    TRecordList() = default;
    TRecordList(std::initializer_list<TTimon*> ARecords) { assign(ARecords.begin(), ARecords.end()); }
    template <typename TIterator>
    TRecordList(TIterator AFirst, TIterator ALast)
    {
        assign(AFirst, ALast);
    }
    TRecordList(const TRecordList& AOther) { assign(AOther.begin(), AOther.end()); }
    // The moved-from list is left empty, in place.
    TRecordList(TRecordList&& AOther) noexcept { Take(AOther); }
    ~TRecordList() { Free(); }
    TRecordList& operator=(const TRecordList& AOther)
    {
        // assign clears first, so copying a list onto itself without this check would empty it.
        if (this != &AOther)
            assign(AOther.begin(), AOther.end());
        return *this;
    }
    TRecordList& operator=(TRecordList&& AOther) noexcept
    {
        if (this != &AOther) {
            Free();
            Take(AOther);
        }
        return *this;
    }
    TRecordList& operator=(std::initializer_list<TTimon*> ARecords)
    {
        assign(ARecords.begin(), ARecords.end());
        return *this;
    }

    size_type size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    size_type capacity() const { return FCapacity; }
    // With capacity 1, the address of FOne serves as a one-place array.
    TTimon** data() { return IsInPlace() ? &FOne : FMany; }
    TTimon* const* data() const { return IsInPlace() ? &FOne : FMany; }
    iterator begin() { return data(); }
    iterator end() { return data() + FSize; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + FSize; }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    TTimon*& operator[](size_type AIndex) { return data()[AIndex]; }
    TTimon* operator[](size_type AIndex) const { return data()[AIndex]; }
    TTimon*& front() { return data()[0]; }
    TTimon* front() const { return data()[0]; }
    TTimon*& back() { return data()[FSize - 1]; }
    TTimon* back() const { return data()[FSize - 1]; }

    void push_back(TTimon* ARecord)
    {
        // Growth doubles, with a floor of 4: the second record moves the list from its one
        // in-place place to a buffer of 4, then 8, then 16.
        if (FSize == FCapacity)
            Reallocate(std::max<size_type>(2 * size_type(FCapacity), 4));
        data()[FSize++] = ARecord;
    }
    // Appends [AFirst, ALast), which must not lie in this list; APosition must be end(), the
    // only place records are inserted.
    template <typename TIterator>
    void insert(const_iterator APosition, TIterator AFirst, TIterator ALast)
    {
        if (APosition != end())
            throw std::logic_error("records are inserted at the end of a record list only");
        const auto count = size_type(std::distance(AFirst, ALast));
        // Grows to what is needed or to double, whichever is larger: with capacity 4 and 3
        // records, inserting 10 gives max(13, 8) = 13.
        if (FSize + count > FCapacity)
            Reallocate(std::max(FSize + count, 2 * size_type(FCapacity)));
        // By now Reallocate may have freed the old buffer, which is why the source range must not
        // lie in this list.
        std::copy(AFirst, ALast, data() + FSize);
        // FSize + count never exceeds FCapacity here, and Reallocate keeps that within 32 bits.
        FSize += std::uint32_t(count);
    }
    template <typename TIterator>
    void assign(TIterator AFirst, TIterator ALast)
    {
        // clear keeps the buffer, so assign reuses the capacity it already has.
        clear();
        insert(end(), AFirst, ALast);
    }
    // New places hold no record; the caller sets them.
    void resize(size_type ACount)
    {
        if (ACount > FCapacity)
            Reallocate(ACount);
        // Only places past the old size are set to null; with 2 records, resize(5) nulls places 2
        // to 4, and a shrinking resize keeps the pointers below ACount.
        std::fill(data() + std::min<size_type>(FSize, ACount), data() + ACount, nullptr);
        FSize = std::uint32_t(ACount);
    }
    void reserve(size_type ACount)
    {
        if (ACount > FCapacity)
            Reallocate(ACount);
    }
    // The buffer stays until shrink_to_fit, a reallocation or destruction.
    void clear() { FSize = 0; }
    void shrink_to_fit()
    {
        // With one record or none, Reallocate clamps the capacity to 1, and the list returns to
        // its in-place slot.
        if (FSize < FCapacity && !IsInPlace())
            Reallocate(FSize);
    }
    void swap(TRecordList& AOther) noexcept
    {
        // Three moves and no allocation, which keeps swap noexcept.
        TRecordList held(std::move(AOther));
        AOther = std::move(*this);
        *this = std::move(held);
    }

    friend bool operator==(const TRecordList& ALeft, const TRecordList& ARight)
    {
        // Compares the pointers place by place, not the records they lead to.
        return std::equal(ALeft.begin(), ALeft.end(), ARight.begin(), ARight.end());
    }
    friend bool operator==(const TRecordList& ALeft, const std::vector<TTimon*>& ARight)
    {
        return std::equal(ALeft.begin(), ALeft.end(), ARight.begin(), ARight.end());
    }

private:
    bool IsInPlace() const { return FCapacity == 1; }
    void Reallocate(size_type ACapacity)
    {
        if (ACapacity > UINT32_MAX)
            throw std::length_error("a record list holds at most 4,294,967,295 records");
        // One place is the place in the list itself.
        ACapacity = std::max<size_type>(ACapacity, 1);
        // Capacity 1 means the in-place slot, so nothing is allocated.
        TTimon** const buffer = ACapacity == 1 ? nullptr : std::allocator<TTimon*>().allocate(ACapacity);
        // The first pointer is read before Free resets FOne.
        TTimon* const one = FSize > 0 ? data()[0] : nullptr;
        if (buffer)
            std::copy(data(), data() + FSize, buffer);
        // Free must run while FCapacity still holds the old buffer's size, since it deallocates
        // with it.
        Free();
        FCapacity = std::uint32_t(ACapacity);
        if (buffer)
            FMany = buffer;
        else
            FOne = one;
    }
    void Free()
    {
        if (!IsInPlace())
            std::allocator<TTimon*>().deallocate(FMany, FCapacity);
        FCapacity = 1;
        FOne = nullptr;
    }
    void Take(TRecordList& AOther) noexcept
    {
        FSize = AOther.FSize;
        FCapacity = AOther.FCapacity;
        // The capacity was copied first, so IsInPlace picks the union member that AOther actually
        // used.
        if (IsInPlace())
            FOne = AOther.FOne;
        else
            FMany = AOther.FMany;
        AOther.FSize = 0;
        AOther.FCapacity = 1;
        AOther.FOne = nullptr;
    }

    // Which member is live is decided by FCapacity alone: FOne at 1, FMany above.
    union {
        TTimon* FOne = nullptr;
        TTimon** FMany;
    };
    std::uint32_t FSize = 0;
    // 1 while the one place in the list itself serves.
    std::uint32_t FCapacity = 1;
};
