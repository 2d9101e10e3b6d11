#include "FileNameText.h"

#include <QDir>

namespace {

// Long enough for any ordinary path, short enough for a message box.
constexpr qsizetype MaxShownLength = 120;
constexpr qsizetype ShownStart = 30;

}  // namespace

QString FileNameForMessage(const QString& AFileName)
{
    QString path = QDir::toNativeSeparators(AFileName);
    if (path.size() > MaxShownLength) {
        const qsizetype shownEnd = MaxShownLength - ShownStart - 1;
        path = path.left(ShownStart) + QChar(0x2026) + path.right(shownEnd);
    }
    return QLatin1Char('"') + path + QLatin1Char('"');
}
