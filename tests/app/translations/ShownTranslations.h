#pragma once

#include "LanguageSource.h"

#include <QString>

#include <vector>

// Every translation of a language's sources as the user reads it (accelerator markers taken
// out), each with its English text and where it stands: "<Unit>:<line>".
struct TTranslation {
    QString English;
    QString Text;
    QString Where;
};

inline std::vector<TTranslation> Translations(const char* ALanguage)
{
    std::vector<TTranslation> translations;
    const QString folder = QStringLiteral(TAVRISOL_TRANSLATION_SOURCES "/") + QString::fromUtf8(ALanguage);
    for (const LanguageSource& source : ReadLanguageFolder(folder))
        for (const TranslationLine& line : source.Lines)
            translations.push_back({ShownText(line.Key), ShownText(line.Value),
                                    source.Unit + u':' + QString::number(line.LineNumber)});
    return translations;
}
