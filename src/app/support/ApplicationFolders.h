#pragma once

#include <QString>

// Where the program finds what it ships with. In the build tree everything lies beside the
// executable; an installed program keeps it under <prefix>/share/tavrisol-pivot-table.
QString ProgramDataFolder();
// The same for a program whose executable lies in AProgramFolder.
QString ProgramDataFolderOf(const QString& AProgramFolder);

// The language file of ALanguage: Translations/<ALanguage>.txt.
QString LanguageFileName(const QString& ALanguage);
// The folder of the language files.
QString TranslationsFolder();
// The user guide in the language's tongue: HelpRus.pdf for "Русский", else Help.pdf.
QString HelpFileName(const QString& ALanguage);
// The bundled examples: Examples/ru for "Русский", else Examples/en, with a trailing "/".
QString ExamplesFolder(const QString& ALanguage);
