#pragma once

#include <QString>
#include <QTranslator>

#include <memory>

// Qt's own texts in the interface language: the standard buttons of message boxes ("Yes",
// "No", "Cancel"), the file dialogs. Debian ships them as qtbase_<code>.qm in Qt's
// translations folder (package qt6-translations-l10n).

// Installs the translator of Qt's texts into ALanguage, a language as the language files name
// it in its own tongue ("Deutsch", "Русский"), and answers it: the translation stays in force
// while it lives. Answers nothing for English, for a language Qt does not know, or when Qt's
// translations are missing.
std::unique_ptr<QTranslator> InstallQtTranslations(const QString& ALanguage);
