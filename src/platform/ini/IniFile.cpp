#include "IniFile.h"

#include "Conversions.h"
#include "FileChecks.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

bool SameName(const QString& A, const QString& B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Blanks and control characters, as trimmed from both ends of every line.
bool IsTrimmed(QChar AChar)
{
    return AChar.unicode() <= u' ';
}

QStringView TrimLine(QStringView ALine)
{
    qsizetype begin = 0;
    qsizetype end = ALine.size();
    while (begin < end && IsTrimmed(ALine[begin]))
        ++begin;
    while (end > begin && IsTrimmed(ALine[end - 1]))
        --end;
    return ALine.mid(begin, end - begin);
}

// The byte-order mark decides the encoding; without one the text is UTF-16 little-endian.
QString DecodeText(const QByteArray& AContent)
{
    QStringConverter::Encoding encoding = QStringConverter::Utf16LE;
    qsizetype bomSize = 0;
    if (AContent.startsWith("\xFF\xFE")) {
        bomSize = 2;
    } else if (AContent.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        bomSize = 2;
    } else if (AContent.startsWith("\xEF\xBB\xBF")) {
        encoding = QStringConverter::Utf8;
        bomSize = 3;
    }
    QStringDecoder decoder(encoding, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(AContent).sliced(bomSize));
}

}  // namespace

IniFile::IniFile(const QString& AFileName) : FFileName(AFileName)
{
    if (!QFileInfo::exists(AFileName))
        return;
    RequireRegularFile(AFileName);
    RequireSizeAtMost(AFileName, MaxIniFileBytes);
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw IniFileError(false, AFileName, file.errorString());
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw IniFileError(false, AFileName, file.errorString());
    Parse(content);
}

IniFile IniFile::FromBytes(const QByteArray& AContent, const QString& AFileName)
{
    IniFile result;
    result.FFileName = AFileName;
    result.Parse(AContent);
    return result;
}

void IniFile::Parse(const QByteArray& AContent)
{
    const QString text = DecodeText(AContent);
    Section* current = nullptr;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QStringView line = TrimLine(QStringView(text).mid(start, end - start));
        start = end + 1;
        if (line.isEmpty() || line.front() == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
            FSections.push_back({TrimLine(line.mid(1, line.size() - 2)).toString(), {}});
            current = &FSections.back();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current == nullptr || equals < 0)
            continue;
        current->entries.push_back(
            {TrimLine(line.left(equals)).toString(), TrimLine(line.mid(equals + 1)).toString()});
    }
}

const IniFile::Section* IniFile::FindSection(const QString& AName) const
{
    const auto found = std::find_if(FSections.begin(), FSections.end(),
                                    [&](const Section& s) { return SameName(s.name, AName); });
    return found == FSections.end() ? nullptr : &*found;
}

IniFile::Section* IniFile::FindSection(const QString& AName)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(AName));
}

const IniFile::Entry* IniFile::FindEntry(const QString& ASection, const QString& AKey) const
{
    const Section* section = FindSection(ASection);
    if (section == nullptr)
        return nullptr;
    const auto found = std::find_if(section->entries.begin(), section->entries.end(),
                                    [&](const Entry& e) { return SameName(e.key, AKey); });
    return found == section->entries.end() ? nullptr : &*found;
}

QString IniFile::ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const
{
    const Entry* entry = FindEntry(ASection, AKey);
    return entry ? entry->value : ADefault;
}

int IniFile::ReadInteger(const QString& ASection, const QString& AKey, int ADefault) const
{
    const Entry* entry = FindEntry(ASection, AKey);
    if (entry == nullptr)
        return ADefault;
    bool ok = false;
    const int value = entry->value.toInt(&ok, 10);
    return ok ? value : ADefault;
}

bool IniFile::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const
{
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& ASection, const QString& AKey, double ADefault,
                          const FormatSettings& AFormat) const
{
    const Entry* entry = FindEntry(ASection, AKey);
    double value = ADefault;
    if (entry == nullptr || !TryStrToFloat(entry->value, AFormat, value))
        return ADefault;
    return value;
}

QStringList IniFile::ReadSection(const QString& ASection) const
{
    QStringList keys;
    if (const Section* section = FindSection(ASection))
        for (const Entry& entry : section->entries)
            keys << entry.key;
    return keys;
}

QStringList IniFile::ReadSections() const
{
    QStringList names;
    for (const Section& section : FSections)
        names << section.name;
    return names;
}

bool IniFile::SectionExists(const QString& ASection) const
{
    return FindSection(ASection) != nullptr;
}

bool IniFile::ValueExists(const QString& ASection, const QString& AKey) const
{
    return FindEntry(ASection, AKey) != nullptr;
}

void IniFile::WriteString(const QString& ASection, const QString& AKey, const QString& AValue)
{
    Section* section = FindSection(ASection);
    if (section == nullptr) {
        FSections.push_back({ASection, {}});
        section = &FSections.back();
    }
    const auto found = std::find_if(section->entries.begin(), section->entries.end(),
                                    [&](const Entry& e) { return SameName(e.key, AKey); });
    if (found != section->entries.end())
        found->value = AValue;
    else
        section->entries.push_back({AKey, AValue});
}

void IniFile::WriteInteger(const QString& ASection, const QString& AKey, int AValue)
{
    WriteString(ASection, AKey, QString::number(AValue));
}

void IniFile::WriteBool(const QString& ASection, const QString& AKey, bool AValue)
{
    WriteString(ASection, AKey, AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& ASection, const QString& AKey, double AValue,
                         const FormatSettings& AFormat)
{
    WriteString(ASection, AKey, FloatToStr(AValue, AFormat));
}

void IniFile::EraseSection(const QString& ASection)
{
    std::erase_if(FSections, [&](const Section& s) { return SameName(s.name, ASection); });
}

void IniFile::Clear()
{
    FSections.clear();
}

QByteArray IniFile::ToBytes() const
{
    QString text;
    for (const Section& section : FSections) {
        text += u'[';
        text += section.name;
        text += QLatin1StringView("]\r\n");
        for (const Entry& entry : section.entries) {
            text += entry.key;
            text += u'=';
            text += entry.value;
            text += QLatin1StringView("\r\n");
        }
        text += QLatin1StringView("\r\n");
    }
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder.encode(text));
}

void IniFile::UpdateFile(TFileAccess AAccess) const
{
    const QString problem = ReplaceFile(FFileName, ToBytes(), AAccess);
    if (!problem.isEmpty())
        throw IniFileError(true, FFileName, problem);
}
