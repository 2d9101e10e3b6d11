/*
 * Keeps an ordered list of languages to search, with the current texts first, and loads each
 * language's texts only on first use. FindKey asks each language in turn for the key's spelling
 * and returns the first one the project holds.
 */
#include "ProjectKeyLanguages.h"

#include "IniFile.h"
#include "pvConstants.h"

TProjectKeyLanguages::TProjectKeyLanguages(const IniFile& AProject) : FProject(AProject)
{
    FLanguages.push_back({QString(), true, TLanguageTexts::Current()});
    const QString saved = AProject.ReadString(SectionHeader, KeyLanguage, {});
    const QStringList shipped = ShippedLanguages();
    // A saved language that is not shipped leads to every shipped language being tried.
    for (const QString& language : shipped.contains(saved) ? QStringList{saved} : shipped)
        FLanguages.push_back({language, false, std::nullopt});
}

QString TProjectKeyLanguages::FindKey(const QString& ASection,
                                      const std::function<QString(const TLanguageTexts&)>& AKeyIn)
{
    for (TKeyLanguage& language : FLanguages) {
        const std::optional<TLanguageTexts>& texts = Texts(language);
        if (!texts)
            continue;
        const QString key = AKeyIn(*texts);
        if (FProject.ValueExists(ASection, key))
            return key;
    }
    return {};
}

const std::optional<TLanguageTexts>& TProjectKeyLanguages::Texts(TKeyLanguage& ALanguage)
{
    if (!ALanguage.IsRead) {
        ALanguage.Texts = TLanguageTexts::OfLanguage(ALanguage.Name);
        ALanguage.IsRead = true;
    }
    return ALanguage.Texts;
}
