#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A read-only OLE2 compound file (the container of .xls workbooks and of encrypted .xlsx
// packages). Every chain, index and size read from the file is checked against the file
// itself, so a damaged or hostile file ends in a WorkbookError naming it, never in a
// crash, a hang or an allocation larger than the file.
class TCompoundFile {
public:
    // Reads and checks the whole file.
    explicit TCompoundFile(const QString& AFileName);
    // The same on a file already in memory; AFileName only names it in errors.
    TCompoundFile(QByteArray AData, const QString& AFileName);

    // Whether data starts with the compound file signature.
    static bool HasSignature(const QByteArray& AHead);

    // The streams stored directly in the root storage.
    QStringList StreamNames() const;
    // Whether the root storage holds the stream (names compare case-insensitively).
    bool HasStream(const QString& AName) const;
    // A stream's content; WorkbookError when it is missing or damaged.
    QByteArray ReadStream(const QString& AName) const;

private:
    struct TDirEntry {
        QString Name;
        std::uint8_t Type = 0;
        std::uint32_t Left = 0;
        std::uint32_t Right = 0;
        std::uint32_t Child = 0;
        std::uint32_t Start = 0;
        std::uint64_t Size = 0;
    };

    void Load();
    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    void ReadMiniStream();
    void ListRootStreams();

    std::uint32_t SectorCount() const;
    const char* SectorData(std::uint32_t ASector) const;
    // The sectors of a chain starting at AStart in ATable, checked for range and cycles.
    std::vector<std::uint32_t> Chain(const std::vector<std::uint32_t>& ATable, std::uint32_t AStart,
                                     std::uint32_t ALimit, const char* AWhat) const;
    QByteArray ReadRegular(std::uint32_t AStart, std::uint64_t ASize, const char* AWhat) const;
    QByteArray ReadMini(std::uint32_t AStart, std::uint64_t ASize, const char* AWhat) const;
    template <typename TSectorData>
    QByteArray Gather(const std::vector<std::uint32_t>& AChain, std::uint64_t ASectorSize,
                      std::uint64_t ASize, const char* AWhat, TSectorData ASectorData) const;
    [[noreturn]] void Fail(const QString& AProblem) const;

    QString FFileName;
    QByteArray FData;
    std::uint32_t FSectorSize = 512;
    std::uint32_t FMajorVersion = 3;
    std::uint32_t FMiniCutoff = 4096;
    std::uint32_t FFatSectors = 0;
    std::uint32_t FFirstDirSector = 0;
    std::uint32_t FFirstMiniFatSector = 0;
    std::uint32_t FMiniFatSectors = 0;
    std::uint32_t FFirstDifatSector = 0;
    std::uint32_t FDifatSectors = 0;
    std::vector<std::uint32_t> FFat;
    std::vector<std::uint32_t> FMiniFat;
    std::vector<TDirEntry> FEntries;
    QByteArray FMiniStream;
    QString FMiniError;  // why the mini stream cannot be read, if it cannot
    std::vector<std::uint32_t> FRootStreams;  // indexes into FEntries
};
