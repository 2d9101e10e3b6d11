#include "RecordTexts.h"

#include "ValueTexts.h"

TRecordTexts::TRecordTexts() = default;
TRecordTexts::~TRecordTexts() = default;

void TRecordTexts::Append(QStringView AText)
{
    // Three bytes at most for each UTF-16 unit.
    char* const place = Reserve(3 * AText.size());
    const char16_t* const text = AText.utf16();
    for (qsizetype i = 0; i < AText.size(); ++i) {
        if (text[i] >= 0x80) {
            Commit(FEncoder.appendToBuffer(place, AText) - place);
            return;
        }
        place[i] = char(text[i]);
    }
    Commit(AText.size());
}

void TRecordTexts::AppendLater(const TValueTexts& AMaker, char AKind, QByteArrayView AValue)
{
    FMaker = &AMaker;
    char* const place = Reserve(2 + AValue.size());
    place[0] = LaterMark;
    place[1] = AKind;
    std::copy(AValue.begin(), AValue.end(), place + 2);
    Commit(2 + AValue.size());
}

void TRecordTexts::Complete()
{
    if (!FMaker)
        return;
    if (!FCompleted)
        FCompleted = std::make_unique<TRecordTexts>();
    FCompleted->Clear();
    FMaker->Complete(*this, *FCompleted);
    std::swap(FBytes, FCompleted->FBytes);
    std::swap(FUsed, FCompleted->FUsed);
    std::swap(FEnds, FCompleted->FEnds);
    FMaker = nullptr;
}
