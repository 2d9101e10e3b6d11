/*
 * Finds Qt's own translation for an interface language named in its own tongue or in English,
 * loads it and installs it for the whole application. The caller must keep the returned translator
 * alive for as long as the translation should stay in force.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <optional>

namespace {

// The locale whose language bears the name, in its own tongue or in English, without regard
// to case.
std::optional<QLocale> LocaleOfLanguage(const QString& AName)
{
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    for (const QLocale& locale : locales) {
        // Locales are scanned in Qt's order and the first whose name matches wins; case is
        // ignored, so "deutsch" matches too.
        if (locale.nativeLanguageName().compare(AName, Qt::CaseInsensitive) == 0
            || QLocale::languageToString(locale.language()).compare(AName, Qt::CaseInsensitive) == 0)
            return locale;
    }
    return std::nullopt;
}

}  // namespace

std::unique_ptr<QTranslator> InstallQtTranslations(const QString& ALanguage)
{
    if (ALanguage == QLatin1String("English"))
        return nullptr;
    const std::optional<QLocale> locale = LocaleOfLanguage(ALanguage);
    if (!locale)
        return nullptr;
    auto translator = std::make_unique<QTranslator>();
    // When no qtbase file for the locale is found in Qt's translations folder, nothing is
    // installed.
    if (!translator->load(*locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
