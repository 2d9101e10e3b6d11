#pragma once

#include "LanguageTexts.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class IniFile;

// A project holds some keys in the interface language it was saved under: the money and
// time columns' keys and the rates' names. This finds them whatever that language was: in
// the program's current texts first, then in the language the project's [Header] names or,
// when it names none that the program ships, in every shipped language. A language's texts
// are read from its file only once a key has not been found before it.
class TProjectKeyLanguages {
public:
    explicit TProjectKeyLanguages(const IniFile& AProject);

    // The key that ASection of the project holds, as AKeyIn writes it in the first language
    // that has it; empty when no language has it.
    QString FindKey(const QString& ASection, const std::function<QString(const TLanguageTexts&)>& AKeyIn);

private:
    struct TKeyLanguage {
        QString Name;
        bool IsRead = false;
        // None for a language without a file.
        std::optional<TLanguageTexts> Texts;
    };

    const std::optional<TLanguageTexts>& Texts(TKeyLanguage& ALanguage);

    const IniFile& FProject;
    std::vector<TKeyLanguage> FLanguages;
};
