#pragma once

// The text table as one language writes it. Files written under another interface language
// (a project's keys) are read with it, while the program's own table stays as it is.

#include "pvConstants.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TLanguageTexts {
public:
    // The table as the program holds it now.
    static TLanguageTexts Current();
    // The table of ALanguage: English as the program writes it, any other language translated
    // from its language file; none when the program ships no file of that name.
    static std::optional<TLanguageTexts> OfLanguage(const QString& ALanguage);

    // An entry of the text table, named by its variable (SMoney, SBasePeriod…), in this language.
    const QString& Text(const QString& AEntry) const;

private:
    std::array<QString, TextTableSize> FTexts;
};

// The languages the program ships: English, then the names of the language files that lie
// beside the current one, in name order.
QStringList ShippedLanguages();
