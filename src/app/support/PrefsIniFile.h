#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// The user's preferences store: sections of keys with typed reads and writes. A value that
// is missing, or stored as another kind than the one asked for (a hand-edited text where a
// number belongs), reads as the default given: a broken value must not stop the program.
class TPreferencesStore {
public:
    explicit TPreferencesStore(std::unique_ptr<QSettings> ASettings) : FSettings(std::move(ASettings)) {}

    bool ValueExists(const QString& ASection, const QString& AKey) const;
    QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const;
    int ReadInteger(const QString& ASection, const QString& AKey, int ADefault) const;
    // Stored as the integers 0 and 1; any other integer reads as true.
    bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const;
    double ReadFloat(const QString& ASection, const QString& AKey, double ADefault) const;

    void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
    void WriteInteger(const QString& ASection, const QString& AKey, int AValue);
    void WriteBool(const QString& ASection, const QString& AKey, bool AValue);
    void WriteFloat(const QString& ASection, const QString& AKey, double AValue);
    void EraseSection(const QString& ASection);
    // Writes the changes now. Where the store is a file, only its owner may read it: it keeps
    // the recent connection strings, passwords included.
    void Save();

private:
    QVariant Value(const QString& ASection, const QString& AKey) const;

    std::unique_ptr<QSettings> FSettings;
};

// The store of the user's preferences, "Tavrisol" / "Pivot Table": the registry on Windows,
// ~/.config/Tavrisol/Pivot Table.conf on Linux. With ARegistry false, an INI file of the same
// name on every system.
std::unique_ptr<TPreferencesStore> OpenPreferencesStore(bool ARegistry);

// The interface language that the store keeps in the common section, or ADefault. Earlier
// versions stored a lower-case English word ("russian"), read as the language's own name.
QString ReadLanguage(const TPreferencesStore& AStore, const QString& ADefault);
