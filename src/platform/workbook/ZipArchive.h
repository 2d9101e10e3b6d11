#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

#include <QIODevice>

enum class TWorkbookFault;

struct zip;
struct zip_file;

// The uncompressed bytes of one zip entry, read on demand and counted against a bound.
// A damaged entry or one that outgrows the bound fails the read; Failure() then tells why.
class ZipEntryStream final : public QIODevice {
public:
    ZipEntryStream(zip_file* AFile, QString AName, std::uint64_t ALimit);
    ~ZipEntryStream() override;

    bool isSequential() const override { return true; }
    // Empty while every read succeeded.
    const QString& Failure() const { return FFailure; }
    // What the failure means to the user: a damaged entry, or one too large to be read.
    TWorkbookFault FailureFault() const { return FFailureFault; }

protected:
    qint64 readData(char* AData, qint64 AMaxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file* FFile;
    QString FName;
    std::uint64_t FLimit;
    std::uint64_t FRead = 0;
    QString FFailure;
    TWorkbookFault FFailureFault{};
};

// A read-only zip archive (the container of .xlsx, .xlsm and .xlsb workbooks). Entries are
// read as streams with a bound on their uncompressed size, so a damaged or hostile archive
// (a zip bomb among them) ends in a WorkbookError naming the file, with bounded memory and
// time.
class ZipArchive {
public:
    // No entry may expand to more than this many bytes, whatever the archive's size.
    static constexpr std::uint64_t AbsoluteEntryLimit = std::uint64_t(2) << 30;
    // Below the absolute cap, an entry may expand to this many times the archive's size...
    static constexpr std::uint64_t EntryExpansionRatio = 200;
    // ...and always to this many bytes, so small archives of ordinary content open.
    static constexpr std::uint64_t MinEntryLimit = std::uint64_t(128) << 20;

    explicit ZipArchive(const QString& AFileName);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Whether data starts with a zip local file header.
    static bool HasSignature(const QByteArray& AHead);

    const QString& FileName() const { return FFileName; }
    // The most bytes any entry of this archive may expand to.
    std::uint64_t EntryLimit() const { return FEntryLimit; }
    // Whether an entry of that name exists; names compare case-insensitively, as the names
    // of package parts do.
    bool HasEntry(const QString& AName) const;
    // A stream of the entry's uncompressed bytes. WorkbookError when the entry does not
    // exist or its declared size is beyond the bound.
    std::unique_ptr<ZipEntryStream> OpenEntry(const QString& AName) const;
    // The whole entry, bounded by AMaxBytes as well as by the archive's bound.
    QByteArray ReadEntry(const QString& AName, std::uint64_t AMaxBytes) const;

    // An error naming the archive's file and the problem: a damaged file unless AFault says
    // otherwise, or what made a read of an entry's stream fail.
    [[noreturn]] void Fail(const QString& AProblem) const;
    [[noreturn]] void Fail(TWorkbookFault AFault, const QString& AProblem) const;
    [[noreturn]] void Fail(const ZipEntryStream& AFailedStream) const;

private:
    std::int64_t EntryIndex(const QString& AName) const;
    void RefuseDuplicateEntries() const;

    QString FFileName;
    // Owned from the start, so an error raised while the archive is checked frees it too.
    struct TDiscard {
        void operator()(zip* AArchive) const;
    };
    std::unique_ptr<zip, TDiscard> FArchive;
    std::uint64_t FEntryLimit = MinEntryLimit;
};
