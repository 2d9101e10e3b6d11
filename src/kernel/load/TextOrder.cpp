#include "TextOrder.h"

#include "LargeBuffers.h"
#include "ParallelRun.h"

#include <QChar>

#include <algorithm>

namespace {

// A code unit folded the way QStringView::compare(Qt::CaseInsensitive) folds it: a low
// surrogate after a high one stands for the whole code point.
char32_t Folded(char16_t AUnit, char32_t& ALast)
{
    const char32_t last = ALast;
    ALast = AUnit;
    if (AUnit < 0x80)
        return AUnit >= u'A' && AUnit <= u'Z' ? AUnit + (u'a' - u'A') : AUnit;
    char32_t code = AUnit;
    if (QChar::isLowSurrogate(code) && QChar::isHighSurrogate(last))
        code = QChar::surrogateToUcs4(char16_t(last), char16_t(code));
    return QChar::toCaseFolded(code);
}

constexpr std::size_t PieceUnits = 16;
constexpr std::size_t PieceWords = PieceUnits / 4;
// A folded unit in a piece: 0 past the end of the text, the unit plus one below this, and this
// for every larger one, whose order the piece then cannot tell: the units after it are left 0.
constexpr std::uint16_t BeyondPiece = 0xFFFF;

// A text's number with the piece of its folded text that the sort has reached, four units a
// word, the first unit highest.
struct TItem {
    std::uint64_t Words[PieceWords];
    std::uint32_t Number;
    // The piece holds a unit it cannot tell apart from others (BeyondPiece).
    bool Blurred;
    bool AlikeToPrevious;
};

// The folded units of piece APiece of AText.
void ReadPiece(QStringView AText, std::size_t APiece, TItem& AItem)
{
    const std::size_t from = APiece * PieceUnits;
    const auto length = std::size_t(AText.size());
    char32_t last = 0;
    // The unit before the piece decides how a low surrogate at its start folds.
    if (from > 0 && from <= length)
        Folded(AText[qsizetype(from - 1)].unicode(), last);
    std::uint64_t* const words = AItem.Words;
    std::fill(words, words + PieceWords, 0);
    AItem.Blurred = false;
    for (std::size_t i = 0; i < PieceUnits; ++i) {
        const std::size_t position = from + i;
        std::uint16_t unit = 0;
        if (position < length && !AItem.Blurred) {
            const char32_t folded = Folded(AText[qsizetype(position)].unicode(), last);
            unit = folded < BeyondPiece - 1 ? std::uint16_t(folded + 1) : BeyondPiece;
            AItem.Blurred = unit == BeyondPiece;
        }
        words[i / 4] = (words[i / 4] << 16) | unit;
    }
}

bool PieceBefore(const TItem& ALeft, const TItem& ARight)
{
    for (std::size_t i = 0; i < PieceWords; ++i) {
        if (ALeft.Words[i] != ARight.Words[i])
            return ALeft.Words[i] < ARight.Words[i];
    }
    return ALeft.Number < ARight.Number;
}

bool SamePiece(const TItem& ALeft, const TItem& ARight)
{
    return std::equal(ALeft.Words, ALeft.Words + PieceWords, ARight.Words);
}

// Whether the text ended within the piece (its last unit is none).
bool EndedIn(const TItem& AItem)
{
    return (AItem.Words[PieceWords - 1] & 0xFFFF) == 0;
}

// The end of the run of items from AFirst whose pieces are alike.
TItem* RunEnd(TItem* AFirst, TItem* ALast)
{
    TItem* end = AFirst + 1;
    while (end != ALast && SamePiece(*end, *AFirst))
        ++end;
    return end;
}

void SortFromPiece(TItem* AFirst, TItem* ALast, std::size_t APiece,
                   const std::function<QStringView(std::uint32_t)>& ATextOf);

// Sorts a run of items whose texts agree on the pieces before ANextPiece.
void SortTied(TItem* AFirst, TItem* ALast, std::size_t ANextPiece,
              const std::function<QStringView(std::uint32_t)>& ATextOf)
{
    if (ALast - AFirst < 2)
        return;
    if (AFirst->Blurred) {
        std::sort(AFirst, ALast, [&ATextOf](const TItem& ALeft, const TItem& ARight) {
            const int order = CompareCaseInsensitive(ATextOf(ALeft.Number), ATextOf(ARight.Number));
            return order != 0 ? order < 0 : ALeft.Number < ARight.Number;
        });
        for (TItem* item = AFirst + 1; item != ALast; ++item)
            item->AlikeToPrevious = CompareCaseInsensitive(ATextOf((item - 1)->Number), ATextOf(item->Number)) == 0;
        return;
    }
    // Texts that ended in the last piece are alike: they stay in the order of their numbers.
    if (EndedIn(*AFirst)) {
        for (TItem* item = AFirst + 1; item != ALast; ++item)
            item->AlikeToPrevious = true;
        return;
    }
    SortFromPiece(AFirst, ALast, ANextPiece, ATextOf);
}

// Sorts the items, whose texts agree on the pieces before APiece, by the rest of their texts.
void SortFromPiece(TItem* AFirst, TItem* ALast, std::size_t APiece,
                   const std::function<QStringView(std::uint32_t)>& ATextOf)
{
    for (TItem* item = AFirst; item != ALast; ++item)
        ReadPiece(ATextOf(item->Number), APiece, *item);
    std::sort(AFirst, ALast, PieceBefore);
    for (TItem* run = AFirst; run != ALast;) {
        TItem* const end = RunEnd(run, ALast);
        SortTied(run, end, APiece + 1, ATextOf);
        run = end;
    }
}

}  // namespace

int CompareCaseInsensitive(QStringView ALeft, QStringView ARight)
{
    const qsizetype length = std::min(ALeft.size(), ARight.size());
    const char16_t* left = ALeft.utf16();
    const char16_t* right = ARight.utf16();
    char32_t leftLast = 0;
    char32_t rightLast = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char32_t a = Folded(left[i], leftLast);
        const char32_t b = Folded(right[i], rightLast);
        if (a != b)
            return int(a) - int(b);
    }
    return ALeft.size() == ARight.size() ? 0 : ALeft.size() < ARight.size() ? -1 : 1;
}

std::vector<TOrderedText> OrderCaseInsensitive(std::size_t ACount,
                                               const std::function<QStringView(std::uint32_t)>& ATextOf)
{
    TBufferVector<TItem> items(ACount);
    ParallelForParts(ACount, [&](std::size_t AFrom, std::size_t ATo) {
        for (std::size_t i = AFrom; i < ATo; ++i) {
            items[i].Number = std::uint32_t(i);
            items[i].AlikeToPrevious = false;
            ReadPiece(ATextOf(std::uint32_t(i)), 0, items[i]);
        }
    });
    // The first pieces sorted on a few threads; the texts that tie on them, each run on its own.
    ParallelSort(items, PieceBefore);
    std::vector<std::pair<TItem*, TItem*>> runs;
    for (TItem* run = items.data(); run != items.data() + ACount;) {
        TItem* const end = RunEnd(run, items.data() + ACount);
        if (end - run > 1)
            runs.emplace_back(run, end);
        run = end;
    }
    const auto sortRun = [&](std::size_t AIndex) { SortTied(runs[AIndex].first, runs[AIndex].second, 1, ATextOf); };
    if (ACount < ParallelWorthItems) {
        for (std::size_t i = 0; i < runs.size(); ++i)
            sortRun(i);
    } else {
        ParallelFor(runs.size(), sortRun);
    }
    std::vector<TOrderedText> order(ACount);
    for (std::size_t i = 0; i < ACount; ++i)
        order[i] = {items[i].Number, items[i].AlikeToPrevious};
    return order;
}
