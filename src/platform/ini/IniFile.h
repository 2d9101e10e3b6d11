#pragma once

#include "FileAccess.h"
#include "FileError.h"
#include "FormatSettings.h"

#include <QString>
#include <QStringList>

#include <vector>

// An INI file that could not be read, or written (Writing).
class IniFileError : public FileError {
public:
    IniFileError(bool AWriting, const QString& AFileName, const QString& AProblem)
        : FileError(AFileName, AProblem), FWriting(AWriting)
    {
    }

    bool Writing() const { return FWriting; }

private:
    bool FWriting;
};

// The most an INI file may hold to be read. The largest the program writes is a project of
// the widest table it reads, 16,384 used columns with names of 255 characters (8.6 MB in
// UTF-16), beside a query text of a million characters (2 MB): about 11 MB. A file far beyond
// that was not written by the program, and reading it whole would hold the window for minutes
// or exhaust the memory.
constexpr qint64 MaxIniFileBytes = qint64(64) << 20;

// An INI file held in memory: the language files and the project file.
// Read: a byte-order mark decides the encoding, UTF-16 LE without one; lines are trimmed,
// ";" starts a comment, "[name]" a section; other lines split at the first "=".
// Sections and keys are found without regard to case; the first occurrence counts.
// Written: UTF-16 LE with BOM, CR LF, sections and keys in order, an empty line after each
// section, replaced atomically.
class IniFile {
public:
    // Reads the file when it exists. One that is no regular file throws NotARegularFileError,
    // one larger than MaxIniFileBytes FileTooLargeError, one that cannot be read IniFileError.
    explicit IniFile(const QString& AFileName);
    static IniFile FromBytes(const QByteArray& AContent, const QString& AFileName = {});

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& ASection, const QString& AKey, const QString& ADefault) const;
    int ReadInteger(const QString& ASection, const QString& AKey, int ADefault) const;
    bool ReadBool(const QString& ASection, const QString& AKey, bool ADefault) const;
    double ReadFloat(const QString& ASection, const QString& AKey, double ADefault,
                     const FormatSettings& AFormat) const;
    // Keys of a section in file order.
    QStringList ReadSection(const QString& ASection) const;
    QStringList ReadSections() const;
    bool SectionExists(const QString& ASection) const;
    bool ValueExists(const QString& ASection, const QString& AKey) const;

    void WriteString(const QString& ASection, const QString& AKey, const QString& AValue);
    void WriteInteger(const QString& ASection, const QString& AKey, int AValue);
    void WriteBool(const QString& ASection, const QString& AKey, bool AValue);
    void WriteFloat(const QString& ASection, const QString& AKey, double AValue,
                    const FormatSettings& AFormat);
    void EraseSection(const QString& ASection);
    void Clear();

    QByteArray ToBytes() const;
    // Writes the whole file, readable by whom AAccess says; on failure the previous file stays
    // as it was and IniFileError is thrown.
    void UpdateFile(TFileAccess AAccess = TFileAccess::Default) const;

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };

    IniFile() = default;
    void Parse(const QByteArray& AContent);
    const Section* FindSection(const QString& AName) const;
    Section* FindSection(const QString& AName);
    const Entry* FindEntry(const QString& ASection, const QString& AKey) const;

    QString FFileName;
    std::vector<Section> FSections;
};
