/*
 * Wraps a QSettings object in a store addressed by section and key, each pair joined into one
 * "section/key" path. Reads fetch the raw value and check it against the kind asked for, falling
 * back to the caller's default. Writes only set values: Save flushes them, first making sure that
 * a file store's folder exists and that its file is prepared for its owner alone. Language names
 * stored in the older form are mapped to their own-tongue names on reading.
 */
#include "PrefsIniFile.h"

#include "FileAccess.h"
#include "pvConstants.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <utility>

namespace {

const QString CompanyWord = QStringLiteral("Tavrisol");
const QString ProductWord = QStringLiteral("Pivot Table");

QString Path(const QString& ASection, const QString& AKey)
{
    return ASection + u'/' + AKey;
}

bool IsKeptInFile(const QSettings& ASettings)
{
#ifdef Q_OS_WIN
    // On Windows only the native format is the registry; an IniFormat store there is still a file.
    return ASettings.format() != QSettings::NativeFormat;  // the registry
#else
    Q_UNUSED(ASettings);
    return true;
#endif
}

QString LanguageOfStoredWord(const QString& AWord)
{
    static const std::pair<const char*, const char*> words[] = {
        {"english", "English"}, {"russian", "Русский"},  {"french", "Français"},
        {"german", "Deutsch"},  {"italian", "Italiano"}, {"spanish", "Español"}};
    for (const auto& [word, language] : words) {
        if (AWord == QLatin1String(word))
            return QString::fromUtf8(language);
    }
    // Unknown words, and names already in their own tongue, pass through unchanged.
    return AWord;
}

}  // namespace

std::unique_ptr<TPreferencesStore> OpenPreferencesStore(bool ARegistry)
{
    const QSettings::Format format = ARegistry ? QSettings::NativeFormat : QSettings::IniFormat;
    return std::make_unique<TPreferencesStore>(
        std::make_unique<QSettings>(format, QSettings::UserScope, CompanyWord, ProductWord));
}

QVariant TPreferencesStore::Value(const QString& ASection, const QString& AKey) const
{
    return FSettings->value(Path(ASection, AKey));
}

bool TPreferencesStore::ValueExists(const QString& ASection, const QString& AKey) const
{
    return FSettings->contains(Path(ASection, AKey));
}

QString TPreferencesStore::ReadString(const QString& ASection, const QString& AKey,
                                      const QString& ADefault) const
{
    // An invalid QVariant means the key is absent. A value with commas reads back from an INI file
    // as a QStringList and is refused here.
    const QVariant value = Value(ASection, AKey);
    // A list (a hand-written value with commas) or a stored object is no text.
    if (!value.isValid() || !value.canConvert<QString>() || value.typeId() == QMetaType::QStringList)
        return ADefault;
    return value.toString();
}

int TPreferencesStore::ReadInteger(const QString& ASection, const QString& AKey, int ADefault) const
{
    bool ok = false;
    // Going through trimmed text accepts " 42 " and a number stored either as text or as an
    // integer; "4.5" or "yes" fail toInt and give the default.
    const int result = Value(ASection, AKey).toString().trimmed().toInt(&ok);
    return ok ? result : ADefault;
}

bool TPreferencesStore::ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const
{
    // The default goes in as 0 or 1, so a missing or unreadable key answers ADefault; a stored 2
    // reads as true.
    return ReadInteger(ASection, AKey, ADefault ? 1 : 0) != 0;
}

double TPreferencesStore::ReadFloat(const QString& ASection, const QString& AKey, double ADefault) const
{
    bool ok = false;
    const double result = Value(ASection, AKey).toString().trimmed().toDouble(&ok);
    // A parsed infinity or NaN is refused by isfinite, so only a finite number replaces the
    // default.
    return ok && std::isfinite(result) ? result : ADefault;
}

void TPreferencesStore::WriteString(const QString& ASection, const QString& AKey, const QString& AValue)
{
    FSettings->setValue(Path(ASection, AKey), AValue);
}

void TPreferencesStore::WriteInteger(const QString& ASection, const QString& AKey, int AValue)
{
    FSettings->setValue(Path(ASection, AKey), AValue);
}

void TPreferencesStore::WriteBool(const QString& ASection, const QString& AKey, bool AValue)
{
    WriteInteger(ASection, AKey, AValue ? 1 : 0);
}

void TPreferencesStore::WriteFloat(const QString& ASection, const QString& AKey, double AValue)
{
    FSettings->setValue(Path(ASection, AKey), AValue);
}

void TPreferencesStore::EraseSection(const QString& ASection)
{
    FSettings->remove(ASection);
}

void TPreferencesStore::Save()
{
    if (IsKeptInFile(*FSettings)) {
        const QString fileName = FSettings->fileName();
        // The folder must exist before the file in it can be prepared and then written by sync.
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        PrepareOwnerOnlyFile(fileName);
    }
    FSettings->sync();
}

QString ReadLanguage(const TPreferencesStore& AStore, const QString& ADefault)
{
    return LanguageOfStoredWord(AStore.ReadString(SectionCommon, KeyLanguage, ADefault));
}
