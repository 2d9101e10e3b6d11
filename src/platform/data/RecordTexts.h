#pragma once

#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

class TValueTexts;

// The texts of several records, value after value, as UTF-8 back to back: a data set hands its
// records over in batches, so that they can be interned on other threads while it reads the
// next. A value whose text takes work (a number, a date) may wait in the batch as it came, to
// be given its text when the batch is completed on the thread that interns it. A batch that is
// cleared and filled again keeps its memory.
class TRecordTexts {
public:
    TRecordTexts();
    ~TRecordTexts();
    TRecordTexts(const TRecordTexts&) = delete;
    TRecordTexts& operator=(const TRecordTexts&) = delete;

    void Clear()
    {
        FUsed = 0;
        FEnds.clear();
        FMaker = nullptr;
    }
    // AUtf8 must be valid UTF-8.
    void Append(QByteArrayView AUtf8)
    {
        char* const place = Reserve(AUtf8.size());
        std::copy(AUtf8.begin(), AUtf8.end(), place);
        Commit(AUtf8.size());
    }
    void Append(QStringView AText);
    // Room at the end for a text of up to AMaxBytes bytes of UTF-8, to be written there and
    // then ended by Commit with its length. Valid until the next call that adds a text.
    char* Reserve(qsizetype AMaxBytes)
    {
        const std::size_t needed = FUsed + std::size_t(AMaxBytes);
        if (FBytes.size() < needed)
            FBytes.resize(std::max(needed, 2 * FBytes.size()));
        return FBytes.data() + FUsed;
    }
    void Commit(qsizetype ABytes)
    {
        FUsed += std::size_t(ABytes);
        FEnds.push_back(FUsed);
    }
    // A value of kind AKind whose text AMaker writes when the batch is completed.
    void AppendLater(const TValueTexts& AMaker, char AKind, QByteArrayView AValue);
    // Gives the values appended for later their texts; on any one thread.
    void Complete();

    qsizetype Count() const { return qsizetype(FEnds.size()); }
    QByteArrayView Text(qsizetype AIndex) const
    {
        const std::size_t start = AIndex == 0 ? 0 : FEnds[std::size_t(AIndex) - 1];
        return QByteArrayView(FBytes.data() + start, qsizetype(FEnds[std::size_t(AIndex)] - start));
    }
    // Whether AText is a value appended for later: its kind, then the value.
    static bool IsLater(QByteArrayView AText) { return !AText.isEmpty() && AText[0] == LaterMark; }

private:
    // A byte that UTF-8 never holds.
    static constexpr char LaterMark = char(0xFF);

    std::vector<char> FBytes;
    std::size_t FUsed = 0;
    std::vector<std::size_t> FEnds;
    QStringEncoder FEncoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    const TValueTexts* FMaker = nullptr;
    // The completed texts are written here and then swapped in; its memory serves again.
    std::unique_ptr<TRecordTexts> FCompleted;
};
