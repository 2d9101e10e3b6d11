#include "Translation.h"

#include "FileChecks.h"

QString TranslateText(const QString& AText, const QString& ASection, const IniFile& AIniFile)
{
    const QString translation = AIniFile.ReadString(ASection, AText, QString());
    return translation.isEmpty() ? AText : translation;
}

std::optional<IniFile> ReadLanguageFile(const QString& AFileName)
{
    if (PathKind(AFileName) != TPathKind::RegularFile)
        return std::nullopt;
    try {
        return IniFile(AFileName);
    } catch (const FileError&) {
        return std::nullopt;
    }
}
