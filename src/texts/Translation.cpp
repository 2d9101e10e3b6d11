#include "Translation.h"

#include "IniFile.h"

QString TranslateText(const QString& AText, const QString& ASection, const IniFile& AIniFile)
{
    const QString translation = AIniFile.ReadString(ASection, AText, QString());
    return translation.isEmpty() ? AText : translation;
}
