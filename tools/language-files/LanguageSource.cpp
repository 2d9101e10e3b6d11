/*
 * Reads one language's UTF-8 source files into key-and-translation lines and merges them into one
 * ini file. ReadLanguageFolder passes each ".txt" file of a folder, in name order, to
 * ReadLanguageSource, which stops at the first fault with the file and line. BuildLanguageFile
 * then writes the keys in that order into section "Translate Below", so an earlier file or line
 * wins a repeated key. ShownText is separate: it strips accelerator markers from a text.
 */
#include "LanguageSource.h"

#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString SectionTranslateBelow = QStringLiteral("Translate Below");

[[noreturn]] void Fail(const QString& AFileName, int ALine, const QString& AProblem)
{
    const QString where = ALine > 0 ? AFileName + u':' + QString::number(ALine) : AFileName;
    throw LanguageSourceError((where + QStringLiteral(": ") + AProblem).toStdString());
}

QString DecodeUtf8(const QString& AFileName, const QByteArray& ABytes)
{
    // A stateless decoder keeps no partial sequence back for a later call, so any bad byte in the
    // file shows in hasError.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(ABytes);
    if (decoder.hasError())
        Fail(AFileName, 0, QStringLiteral("not UTF-8 text"));
    // Without this, the first key would begin with the byte order mark and match no text.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

}  // namespace

LanguageSource ReadLanguageSource(const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(AFileName, 0, file.errorString());
    LanguageSource source;
    source.FileName = AFileName;
    source.Unit = QFileInfo(AFileName).completeBaseName();
    // The "\r" of Windows line ends stays on each line until trimmed() takes it off.
    const QStringList lines = DecodeUtf8(AFileName, file.readAll()).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        const int lineNumber = i + 1;
        if (line.startsWith(u'[') && line.endsWith(u']'))
            Fail(AFileName, lineNumber,
                 QStringLiteral("a section header; the build writes the section"));
        // The split is at the first "=": "a=b=c" gives key "a" and translation "b=c". An empty
        // translation is accepted.
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            Fail(AFileName, lineNumber,
                 QStringLiteral("no \"=\" between the text and its translation"));
        TranslationLine translation{line.left(equals).trimmed(), line.mid(equals + 1).trimmed(),
                                    lineNumber};
        if (translation.Key.isEmpty())
            Fail(AFileName, lineNumber, QStringLiteral("no text before \"=\""));
        source.Lines.push_back(std::move(translation));
    }
    return source;
}

std::vector<LanguageSource> ReadLanguageFolder(const QString& AFolder)
{
    const QDir folder(AFolder);
    if (!folder.exists())
        Fail(AFolder, 0, QStringLiteral("no such folder"));
    std::vector<LanguageSource> sources;
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        sources.push_back(ReadLanguageSource(folder.filePath(name)));
    return sources;
}

IniFile BuildLanguageFile(const std::vector<LanguageSource>& ASources, const QString& AFileName)
{
    IniFile file = IniFile::FromBytes({}, AFileName);
    for (const LanguageSource& source : ASources) {
        for (const TranslationLine& line : source.Lines) {
            // Keys that ValueExists already finds keep the translation written first.
            if (!file.ValueExists(SectionTranslateBelow, line.Key))
                file.WriteString(SectionTranslateBelow, line.Key, line.Value);
        }
    }
    return file;
}

QString ShownText(const QString& AText)
{
    QString shown;
    shown.reserve(AText.size());
    for (qsizetype i = 0; i < AText.size(); ++i) {
        // Traced on "Save &As": the "&" is skipped and "A" is added. In "&&" the second "&" is
        // kept, and a "&" at the very end is dropped.
        if (AText[i] == u'&' && ++i == AText.size())
            break;
        shown += AText[i];
    }
    return shown;
}
