#pragma once

#include "LargeBuffers.h"
#include "TextFileDecoding.h"
#include "TextPool.h"

#include <QByteArrayView>

#include <cstdint>
#include <vector>

// The distinct texts of one part of a delimited text file, found by their bytes: a field met
// again costs a hash and a comparison of its bytes, and only a field met for the first time
// is decoded, straight into the part's pool. Two fields of different bytes are two texts even
// when invalid bytes make them read alike; joining the parts' pools makes them one.
class TPartTexts {
public:
    using TTextId = TTextPool::TTextId;

    TPartTexts(TTextPool& APool, const QByteArray& ACodePage);

    TTextId Intern(QByteArrayView ABytes);

private:
    struct TSlot {
        std::uint32_t Hash;
        TTextId Id;
    };
    static constexpr TTextId NoId = ~TTextId(0);
    static constexpr std::uint64_t NoBytes = ~std::uint64_t(0);

    bool Holds(TTextId AId, QByteArrayView ABytes) const;
    TTextId Add(QByteArrayView ABytes);
    void Grow();

    TTextPool& FPool;
    TFieldDecoder FDecoder;
    // Open addressing over the texts: hash and id, at most half the slots used.
    TBufferVector<TSlot> FIndex;
    // Where the bytes of each text that is not plain ASCII stand in FBytes, after their length
    // (NoBytes for an ASCII text, which is compared with its characters); by id.
    TBufferVector<std::uint64_t> FByteStarts;
    QByteArray FBytes;
};
