/*
 * Trims cell texts at both ends and compares the trimmed, lower-cased text against the total
 * words.
 */
#include "SheetTexts.h"

#include "pvConstants.h"

QStringView TrimBlanks(QStringView AText)
{
    qsizetype first = 0;
    qsizetype last = AText.size();
    while (first < last && AText[first].unicode() <= u' ')
        ++first;
    while (last > first && AText[last - 1].unicode() <= u' ')
        --last;
    return AText.mid(first, last - first);
}

bool IsTotalWord(QStringView AText)
{
    const QString word = TrimBlanks(AText).toString().toLower();
    const QString total = STotal.toLower();
    // STotal is lower-cased as well, so it matches in any case, like the fixed words.
    return word == u"итого" || word == u"total" || word == u"итого:" || word == u"total:" || word == total
           || word == total + u':';
}
