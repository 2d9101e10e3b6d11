#pragma once

#include "LargeBuffers.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

// A block of a pool's characters, counted the way a QString's own characters are: a text of
// the block handed out as a QString shares the block, so it stays valid wherever it is copied,
// also after the pool has gone, and costs no allocation of its own.
class TTextBlock {
public:
    explicit TTextBlock(std::size_t AChars);

    char16_t* Data() const { return FData.data(); }
    // The text of AChars characters at AOffset, which a zero follows, as Qt's strings end.
    QString Share(std::size_t AOffset, std::size_t AChars) const;

private:
    mutable QString::DataPointer FData;
};

// Distinct texts, each kept once under a 32-bit id; id 0 is the empty text. The characters
// stand back to back in large blocks that never move, each text followed by a zero, so a
// million texts cost no allocation each, a view of a text stays valid until the pool is
// cleared, and a text handed out as a QString shares the pool's characters.
class TTextPool {
public:
    using TTextId = std::uint32_t;

    TTextPool();

    // Keeps only the empty text.
    void Clear();
    TTextId Intern(QStringView AText);
    // Room at the end of the storage for a text of up to AMaxLength characters, to be written
    // there and then added by AddReserved: a text decoded straight into the pool is not
    // copied again. Valid until the next call that adds a text.
    char16_t* ReserveText(std::size_t AMaxLength);
    // Adds the first ALength characters written at ReserveText's place as a new text, without
    // looking for it first: the caller knows that the pool does not hold it.
    TTextId AddReserved(std::size_t ALength);
    // One pool of the texts of AParts, taken over without copying them (the parts are left
    // empty), the lookups spread over threads. Ids follow first appearance through the parts
    // in order, as if one pool had interned all their texts. AIds gets the new ids of every
    // part's ids back to back: part i's start after the Size()s of the parts before it.
    static TTextPool Join(std::vector<TTextPool>& AParts, TBufferVector<TTextId>& AIds);
    QStringView Text(TTextId AId) const { return View(FEntries[AId]); }
    // The text as a QString that shares the pool's characters.
    QString SharedText(TTextId AId) const;
    int Size() const { return int(FEntries.size()); }
    // Room for ATexts texts in all, so that interning them grows no table.
    void Reserve(int ATexts);
    // Frees the lookup of texts once the pool is filled; interning again rebuilds it.
    void ReleaseIndex();

private:
    struct TEntry {
        std::uint32_t Block;
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    // Open addressing over the texts, so that a text met again costs no allocation: each slot
    // holds the text's hash and its id (NoId when free); at most half the slots are used.
    struct TSlot {
        std::uint32_t Hash;
        TTextId Id;
    };
    static constexpr TTextId NoId = ~TTextId(0);

    QStringView View(const TEntry& AEntry) const
    {
        return AEntry.Length == 0 ? QStringView()
                                  : QStringView(FBlocks[AEntry.Block].Data() + AEntry.Offset, AEntry.Length);
    }
    // The id of AText, added (copied into the blocks) when new.
    TTextId FindOrAdd(QStringView AText);
    TEntry Store(QStringView AText);
    // Puts the text of AId into the index, which must have a free slot.
    void IndexText(std::uint32_t AHash, TTextId AId);
    void GrowIndex(std::size_t ASlots);
    void RebuildIndex();

    std::vector<TTextBlock> FBlocks;
    std::uint32_t FBlockUsed = 0;
    std::uint32_t FBlockSize = 0;
    TBufferVector<TEntry> FEntries;
    std::vector<TSlot> FIndex;
};
