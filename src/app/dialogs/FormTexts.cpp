#include "FormTexts.h"

#include "IniFile.h"
#include "Translation.h"
#include "pvConstants.h"

#include <QFileInfo>

void TranslateFormTexts(std::initializer_list<QString*> ATexts)
{
    if (CurrentLanguage == QLatin1String("English") || !QFileInfo(TranslationFileName).isFile())
        return;
    const IniFile languageFile(TranslationFileName);
    for (QString* text : ATexts)
        *text = TranslateText(*text, SectionTranslateBelow, languageFile);
}
