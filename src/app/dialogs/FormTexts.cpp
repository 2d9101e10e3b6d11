/*
 * Translates form texts kept in code in place, from SectionTranslateBelow of the language file;
 * nothing changes for English or without a language file.
 */
#include "FormTexts.h"

#include "IniFile.h"
#include "Translation.h"
#include "pvConstants.h"

void TranslateFormTexts(std::initializer_list<QString*> ATexts)
{
    if (CurrentLanguage == QLatin1String("English"))
        return;
    const std::optional<IniFile> languageFile = ReadLanguageFile(TranslationFileName);
    if (!languageFile)
        return;
    for (QString* text : ATexts)
        *text = TranslateText(*text, SectionTranslateBelow, *languageFile);
}
