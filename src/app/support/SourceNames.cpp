#include "SourceNames.h"

#include <algorithm>

namespace {

// Both kinds of separator end a folder: a stored path may come from another system.
qsizetype LastSeparator(const QString& ASource)
{
    return std::max(ASource.lastIndexOf(u'/'), ASource.lastIndexOf(u'\\'));
}

bool IsPasswordKey(const QString& AKey)
{
    const QString key = AKey.trimmed();
    return key.compare(QLatin1String("Password"), Qt::CaseInsensitive) == 0
           || key.compare(QLatin1String("Pwd"), Qt::CaseInsensitive) == 0;
}

// The end of the value that starts at APos: after its closing quote when it is quoted
// (a doubled quote stands for one), else at the next ";". An unclosed quote runs to the end.
qsizetype ValueEnd(const QString& AText, qsizetype APos)
{
    qsizetype pos = APos;
    while (pos < AText.size() && AText[pos].isSpace() && AText[pos] != u';')
        ++pos;
    if (pos < AText.size() && (AText[pos] == u'"' || AText[pos] == u'\'' || AText[pos] == u'{')) {
        const QChar quote = AText[pos] == u'{' ? QChar(u'}') : AText[pos];
        for (++pos; pos < AText.size(); ++pos) {
            if (AText[pos] != quote)
                continue;
            if (pos + 1 < AText.size() && AText[pos + 1] == quote)
                ++pos;
            else
                break;
        }
        pos = std::min(pos + 1, AText.size());
    }
    const qsizetype semicolon = AText.indexOf(u';', pos);
    return semicolon < 0 ? AText.size() : semicolon;
}

}  // namespace

QString SourceExtension(const QString& ASource)
{
    const qsizetype dot = ASource.lastIndexOf(u'.');
    if (dot < 0 || LastSeparator(ASource) > dot)
        return {};
    return ASource.mid(dot).toLower();
}

QString SourceNameWithoutFolder(const QString& ASource)
{
    return ASource.mid(LastSeparator(ASource) + 1);
}

QString SourceFolder(const QString& ASource)
{
    const qsizetype separator = LastSeparator(ASource);
    return separator < 0 ? QString() : ASource.left(separator);
}

QString ConnectionStringForDisplay(const QString& AConnectionString)
{
    const QString& text = AConnectionString;
    QString shown;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype equals = text.indexOf(u'=', pos);
        const qsizetype semicolon = text.indexOf(u';', pos);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A part without a value: shown as it stands.
            const qsizetype end = semicolon < 0 ? text.size() : semicolon + 1;
            shown += text.mid(pos, end - pos);
            pos = end;
            continue;
        }
        const qsizetype end = ValueEnd(text, equals + 1);
        const QString key = text.mid(pos, equals - pos);
        shown += IsPasswordKey(key) ? key + QStringLiteral("=***") : text.mid(pos, end - pos);
        if (end < text.size())
            shown += u';';
        pos = end + 1;
    }
    return shown;
}
