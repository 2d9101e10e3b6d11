#include "LanguageTexts.h"

#include "IniFile.h"
#include "Translation.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString English = QStringLiteral("English");

const std::array<QString, TextTableSize>& EnglishTexts()
{
    static const std::array<QString, TextTableSize> texts{{
#define TEXT_ENTRY(name, english) QStringLiteral(english),
#include "TextTable.inc"
#undef TEXT_ENTRY
    }};
    return texts;
}

QDir LanguageFilesFolder()
{
    return QFileInfo(TranslationFileName).absoluteDir();
}

}  // namespace

TLanguageTexts TLanguageTexts::Current()
{
    TLanguageTexts texts;
    for (std::size_t i = 0; i < TextTable().size(); ++i)
        texts.FTexts[i] = *TextTable()[i];
    return texts;
}

std::optional<TLanguageTexts> TLanguageTexts::OfLanguage(const QString& ALanguage)
{
    TLanguageTexts texts;
    texts.FTexts = EnglishTexts();
    if (ALanguage == English)
        return texts;
    // Only a shipped file is read: a name taken from a file must not lead anywhere else.
    if (!ShippedLanguages().contains(ALanguage))
        return std::nullopt;
    const std::optional<IniFile> languageFile =
        ReadLanguageFile(LanguageFilesFolder().filePath(ALanguage + QStringLiteral(".txt")));
    if (!languageFile)
        return std::nullopt;
    for (QString& text : texts.FTexts)
        text = TranslateText(text, SectionTranslateBelow, *languageFile);
    return texts;
}

const QString& TLanguageTexts::Text(const QString& AEntry) const
{
    const auto& table = TextTable();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == &AEntry)
            return FTexts[i];
    }
    return AEntry;
}

QStringList ShippedLanguages()
{
    QStringList languages{English};
    if (TranslationFileName.isEmpty())
        return languages;
    const QFileInfoList files =
        LanguageFilesFolder().entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files) {
        if (file.completeBaseName() != English)
            languages << file.completeBaseName();
    }
    return languages;
}
