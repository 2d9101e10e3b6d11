#include "pvConstants.h"

#include "Translation.h"

#define TEXT_ENTRY(name, english) QString name = QStringLiteral(english);
#include "TextTable.inc"
#include "MessageTable.inc"
#undef TEXT_ENTRY

double ShareForOthers = 0.025;
bool OpenLastAutomatic = false;
bool HideHints = false;
QString CurrentLanguage = QStringLiteral("English");
QString TranslationFileName;

const std::array<QString*, TextTableSize>& TextTable()
{
    static const std::array<QString*, TextTableSize> table{{
#define TEXT_ENTRY(name, english) &name,
#include "TextTable.inc"
#undef TEXT_ENTRY
    }};
    return table;
}

std::span<QString* const> MessageTable()
{
    static QString* const table[] = {
#define TEXT_ENTRY(name, english) &name,
#include "MessageTable.inc"
#undef TEXT_ENTRY
    };
    return table;
}

void ResetTextTable()
{
#define TEXT_ENTRY(name, english) name = QStringLiteral(english);
#include "TextTable.inc"
#include "MessageTable.inc"
#undef TEXT_ENTRY
}

void TranslateConstants(const IniFile& AIniFile)
{
    for (QString* text : TextTable())
        *text = TranslateText(*text, SectionTranslateBelow, AIniFile);
    for (QString* text : MessageTable())
        *text = TranslateText(*text, SectionTranslateBelow, AIniFile);
}
