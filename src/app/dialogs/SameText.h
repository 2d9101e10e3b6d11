#pragma once

#include <QStringView>

// Two texts equal with the letters A to Z compared without regard to case; every other
// character must match exactly. Column and language names are matched this way.
inline bool SameText(QStringView A, QStringView B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype i = 0; i < A.size(); ++i) {
        char16_t a = A[i].unicode();
        char16_t b = B[i].unicode();
        if (a >= u'a' && a <= u'z')
            a = char16_t(a - u'a' + u'A');
        if (b >= u'a' && b <= u'z')
            b = char16_t(b - u'a' + u'A');
        if (a != b)
            return false;
    }
    return true;
}
