#pragma once

#include "LargeBuffers.h"
#include "TextFileDecoding.h"
#include "TextPool.h"

#include <QByteArrayView>

#include <cstdint>
#include <vector>

// The distinct texts of one part of a delimited text file, found by their bytes: a field met
// again costs a hash and a comparison of its bytes with the bytes kept of its first sight, and
// only a field met for the first time is decoded, straight into the part's pool. Two fields of
// different bytes are two texts even when invalid bytes make them read alike; joining the
// parts' pools makes them one.
class TPartTexts {
public:
    using TTextId = TTextPool::TTextId;

    TPartTexts(TTextPool& APool, const QByteArray& ACodePage);

    TTextId Intern(QByteArrayView ABytes);
    // The ids of several fields, their lookups started together: in a large part the lookup
    // lies far away in memory, and asked for at once the fields wait for it once.
    void InternAll(const QByteArrayView* AFields, std::size_t ACount, TTextId* AIds);

private:
    // A text's hash and id, and where its bytes stand: block in the high half, offset in the
    // low half.
    struct TSlot {
        std::uint32_t Hash;
        TTextId Id;
        std::uint64_t Where;
    };
    static constexpr TTextId NoId = ~TTextId(0);

    TTextId Intern(QByteArrayView ABytes, std::uint32_t AHash);
    bool Holds(std::uint64_t AWhere, QByteArrayView ABytes) const;
    std::uint64_t Keep(QByteArrayView ABytes);
    void Grow();

    TTextPool& FPool;
    TFieldDecoder FDecoder;
    // Open addressing over the texts, at most half the slots used.
    TBufferVector<TSlot> FIndex;
    std::size_t FCount = 0;
    // The texts' bytes, each after its length, in blocks that never move.
    std::vector<TBuffer<char>> FBlocks;
    std::size_t FBlockSize = 0;
    std::size_t FBlockUsed = 0;
};
