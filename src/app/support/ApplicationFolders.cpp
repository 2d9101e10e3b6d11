/*
 * Works out where the shipped files lie from the executable's folder: that folder itself when it
 * holds Translations, else the share folder above it if that exists, else the executable's folder
 * anyway. Every name built here starts from that answer, and help and examples take the Russian
 * files only for an exact match of that language name.
 */
#include "ApplicationFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString Russian = QStringLiteral("Русский");

}  // namespace

QString ProgramDataFolder()
{
    return ProgramDataFolderOf(QCoreApplication::applicationDirPath());
}

QString ProgramDataFolderOf(const QString& AProgramFolder)
{
    if (QFileInfo(AProgramFolder + QStringLiteral("/Translations")).isDir())
        return AProgramFolder;
    // cleanPath folds the "..", so a program in /usr/bin looks under /usr/share.
    const QString installed =
        QDir::cleanPath(AProgramFolder + QStringLiteral("/../share/tavrisol-pivot-table"));
    return QFileInfo(installed).isDir() ? installed : AProgramFolder;
}

QString TranslationsFolder()
{
    return ProgramDataFolder() + QStringLiteral("/Translations");
}

QString LanguageFileName(const QString& ALanguage)
{
    return TranslationsFolder() + QLatin1Char('/') + ALanguage + QStringLiteral(".txt");
}

QString HelpFileName(const QString& ALanguage)
{
    return ProgramDataFolder()
           + (ALanguage == Russian ? QStringLiteral("/HelpRus.pdf") : QStringLiteral("/Help.pdf"));
}

QString ExamplesFolder(const QString& ALanguage)
{
    return ProgramDataFolder()
           + (ALanguage == Russian ? QStringLiteral("/Examples/ru/") : QStringLiteral("/Examples/en/"));
}
