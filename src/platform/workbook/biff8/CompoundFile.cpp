#include "CompoundFile.h"

#include "Workbook.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t FreeSector = 0xFFFFFFFF;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr int HeaderSize = 512;
constexpr int HeaderDifatEntries = 109;
constexpr int DirEntrySize = 128;
constexpr int MiniSectorSize = 64;
constexpr std::uint8_t StreamObject = 2;
constexpr std::uint8_t RootObject = 5;
const char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

std::uint16_t U16(const char* AData)
{
    return qFromLittleEndian<std::uint16_t>(AData);
}

std::uint32_t U32(const char* AData)
{
    return qFromLittleEndian<std::uint32_t>(AData);
}

}  // namespace

TCompoundFile::TCompoundFile(const QString& AFileName)
    : FFileName(AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        RaiseWorkbookError(FFileName, TWorkbookFault::Unreadable, file.errorString());
    FData = file.readAll();
    Load();
}

TCompoundFile::TCompoundFile(QByteArray AData, const QString& AFileName)
    : FFileName(AFileName), FData(std::move(AData))
{
    Load();
}

bool TCompoundFile::HasSignature(const QByteArray& AHead)
{
    return AHead.startsWith(QByteArray(Signature, 8));
}

void TCompoundFile::Fail(const QString& AProblem) const
{
    RaiseWorkbookError(FFileName, AProblem);
}

void TCompoundFile::Load()
{
    if (FData.size() < HeaderSize)
        Fail(QStringLiteral("the file is too small to be a workbook (%1 bytes)").arg(FData.size()));
    if (!HasSignature(FData))
        Fail(QStringLiteral("the file is not a compound document"));
    ReadHeader();
    // A last sector cut short reads as if padded with zeros.
    const qsizetype rest = FData.size() % FSectorSize;
    if (rest != 0)
        FData.append(QByteArray(FSectorSize - rest, '\0'));
    ReadFat();
    ReadDirectory();
    ReadMiniStream();
    ListRootStreams();
}

void TCompoundFile::ReadHeader()
{
    const char* h = FData.constData();
    FMajorVersion = U16(h + 0x1A);
    const std::uint16_t byteOrder = U16(h + 0x1C);
    const std::uint16_t sectorShift = U16(h + 0x1E);
    const std::uint16_t miniShift = U16(h + 0x20);
    if (byteOrder != 0xFFFE || (FMajorVersion != 3 && FMajorVersion != 4))
        Fail(QStringLiteral("the compound document header is damaged"));
    if ((sectorShift != 9 && sectorShift != 12) || miniShift != 6)
        Fail(QStringLiteral("the compound document declares an unsupported sector size"));
    FSectorSize = 1u << sectorShift;
    if (FData.size() < qsizetype(FSectorSize))
        Fail(QStringLiteral("the file is too small for its sector size"));
    FFatSectors = U32(h + 0x2C);
    FFirstDirSector = U32(h + 0x30);
    FMiniCutoff = U32(h + 0x38);
    FFirstMiniFatSector = U32(h + 0x3C);
    FMiniFatSectors = U32(h + 0x40);
    FFirstDifatSector = U32(h + 0x44);
    FDifatSectors = U32(h + 0x48);
}

std::uint32_t TCompoundFile::SectorCount() const
{
    return std::uint32_t(FData.size() / FSectorSize) - 1;
}

const char* TCompoundFile::SectorData(std::uint32_t ASector) const
{
    return FData.constData() + (qsizetype(ASector) + 1) * FSectorSize;
}

void TCompoundFile::ReadFat()
{
    const std::uint32_t sectors = SectorCount();
    if (FFatSectors == 0 || FFatSectors > sectors)
        Fail(QStringLiteral("the compound document declares %1 allocation sectors in a file of %2 sectors")
                 .arg(FFatSectors)
                 .arg(sectors));
    std::vector<std::uint32_t> fatSectors;
    fatSectors.reserve(FFatSectors);
    for (int i = 0; i < HeaderDifatEntries && fatSectors.size() < FFatSectors; ++i)
        fatSectors.push_back(U32(FData.constData() + 0x4C + 4 * i));

    const std::uint32_t perDifat = FSectorSize / 4 - 1;
    std::vector<bool> seen(sectors, false);
    std::uint32_t difat = FFirstDifatSector;
    while (fatSectors.size() < FFatSectors) {
        if (difat >= sectors || seen[difat])
            Fail(QStringLiteral("the compound document's sector index is damaged"));
        seen[difat] = true;
        const char* data = SectorData(difat);
        for (std::uint32_t i = 0; i < perDifat && fatSectors.size() < FFatSectors; ++i)
            fatSectors.push_back(U32(data + 4 * i));
        difat = U32(data + 4 * perDifat);
    }

    const std::uint32_t perSector = FSectorSize / 4;
    FFat.reserve(std::size_t(FFatSectors) * perSector);
    for (std::uint32_t sector : fatSectors) {
        if (sector >= sectors)
            Fail(QStringLiteral("an allocation sector lies outside the file"));
        const char* data = SectorData(sector);
        for (std::uint32_t i = 0; i < perSector; ++i)
            FFat.push_back(U32(data + 4 * i));
    }
}

std::vector<std::uint32_t> TCompoundFile::Chain(const std::vector<std::uint32_t>& ATable,
                                                std::uint32_t AStart, std::uint32_t ALimit,
                                                const char* AWhat) const
{
    std::vector<std::uint32_t> chain;
    std::vector<bool> seen(ALimit, false);
    for (std::uint32_t s = AStart; s != EndOfChain; s = ATable[s]) {
        if (s >= ALimit || s >= ATable.size())
            Fail(QStringLiteral("the %1 points outside the file").arg(QLatin1String(AWhat)));
        if (seen[s])
            Fail(QStringLiteral("the %1 runs in a loop").arg(QLatin1String(AWhat)));
        seen[s] = true;
        chain.push_back(s);
    }
    return chain;
}

// Copies ASize bytes of a checked sector chain, each sector read through ASectorData.
template <typename TSectorData>
QByteArray TCompoundFile::Gather(const std::vector<std::uint32_t>& AChain, std::uint64_t ASectorSize,
                                 std::uint64_t ASize, const char* AWhat, TSectorData ASectorData) const
{
    if (std::uint64_t(AChain.size()) * ASectorSize < ASize)
        Fail(QStringLiteral("the %1 is truncated").arg(QLatin1String(AWhat)));
    QByteArray result(qsizetype(ASize), Qt::Uninitialized);
    std::uint64_t done = 0;
    for (std::uint32_t sector : AChain) {
        if (done == ASize)
            break;
        const std::uint64_t n = std::min<std::uint64_t>(ASectorSize, ASize - done);
        std::memcpy(result.data() + done, ASectorData(sector), n);
        done += n;
    }
    return result;
}

QByteArray TCompoundFile::ReadRegular(std::uint32_t AStart, std::uint64_t ASize, const char* AWhat) const
{
    if (ASize == 0)
        return {};
    const std::uint64_t capacity = std::uint64_t(SectorCount()) * FSectorSize;
    if (ASize > capacity)
        Fail(QStringLiteral("the %1 declares %2 bytes, more than the file holds")
                 .arg(QLatin1String(AWhat))
                 .arg(ASize));
    return Gather(Chain(FFat, AStart, SectorCount(), AWhat), FSectorSize, ASize, AWhat,
                  [this](std::uint32_t ASector) { return SectorData(ASector); });
}

QByteArray TCompoundFile::ReadMini(std::uint32_t AStart, std::uint64_t ASize, const char* AWhat) const
{
    if (ASize == 0)
        return {};
    if (!FMiniError.isEmpty())
        Fail(FMiniError);
    const std::uint32_t miniSectors = std::uint32_t(FMiniStream.size() / MiniSectorSize);
    if (ASize > std::uint64_t(miniSectors) * MiniSectorSize)
        Fail(QStringLiteral("the %1 declares %2 bytes, more than the file holds")
                 .arg(QLatin1String(AWhat))
                 .arg(ASize));
    return Gather(Chain(FMiniFat, AStart, miniSectors, AWhat), MiniSectorSize, ASize, AWhat,
                  [this](std::uint32_t ASector) {
                      return FMiniStream.constData() + qsizetype(ASector) * MiniSectorSize;
                  });
}

void TCompoundFile::ReadDirectory()
{
    const std::vector<std::uint32_t> chain = Chain(FFat, FFirstDirSector, SectorCount(), "directory");
    const std::uint32_t perSector = FSectorSize / DirEntrySize;
    FEntries.reserve(chain.size() * perSector);
    for (std::uint32_t sector : chain) {
        for (std::uint32_t i = 0; i < perSector; ++i) {
            const char* e = SectorData(sector) + i * DirEntrySize;
            TDirEntry entry;
            const int nameChars = std::min<int>(U16(e + 0x40) / 2, 32);
            for (int c = 0; c < nameChars; ++c) {
                const char16_t ch = U16(e + 2 * c);
                if (ch == 0)
                    break;
                entry.Name.append(QChar(ch));
            }
            entry.Type = std::uint8_t(e[0x42]);
            entry.Left = U32(e + 0x44);
            entry.Right = U32(e + 0x48);
            entry.Child = U32(e + 0x4C);
            entry.Start = U32(e + 0x74);
            // Version 3 files may leave garbage in the high half of the size.
            entry.Size = FMajorVersion == 3 ? U32(e + 0x78) : qFromLittleEndian<std::uint64_t>(e + 0x78);
            FEntries.push_back(std::move(entry));
        }
    }
    if (FEntries.empty() || FEntries[0].Type != RootObject)
        Fail(QStringLiteral("the compound document has no root storage"));
}

void TCompoundFile::ReadMiniStream()
{
    // A damaged mini stream only matters to the small streams stored in it.
    try {
        const TDirEntry& root = FEntries[0];
        FMiniStream = ReadRegular(root.Start, root.Size, "mini stream");
        if (FMiniStream.isEmpty())
            return;
        const std::vector<std::uint32_t> chain =
            Chain(FFat, FFirstMiniFatSector, SectorCount(), "mini allocation table");
        const std::uint32_t perSector = FSectorSize / 4;
        FMiniFat.reserve(chain.size() * perSector);
        for (std::uint32_t sector : chain)
            for (std::uint32_t i = 0; i < perSector; ++i)
                FMiniFat.push_back(U32(SectorData(sector) + 4 * i));
    } catch (const WorkbookError&) {
        FMiniStream.clear();
        FMiniFat.clear();
        FMiniError = QStringLiteral("the mini stream is damaged");
    }
}

void TCompoundFile::ListRootStreams()
{
    std::vector<bool> seen(FEntries.size(), false);
    std::vector<std::uint32_t> pending{FEntries[0].Child};
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        if (index == NoStream || index >= FEntries.size() || seen[index])
            continue;
        seen[index] = true;
        const TDirEntry& entry = FEntries[index];
        if (entry.Type == StreamObject)
            FRootStreams.push_back(index);
        pending.push_back(entry.Left);
        pending.push_back(entry.Right);
    }
    std::sort(FRootStreams.begin(), FRootStreams.end());
}

QStringList TCompoundFile::StreamNames() const
{
    QStringList names;
    for (std::uint32_t index : FRootStreams)
        names.append(FEntries[index].Name);
    return names;
}

bool TCompoundFile::HasStream(const QString& AName) const
{
    return StreamNames().contains(AName, Qt::CaseInsensitive);
}

QByteArray TCompoundFile::ReadStream(const QString& AName) const
{
    for (std::uint32_t index : FRootStreams) {
        const TDirEntry& entry = FEntries[index];
        if (entry.Name.compare(AName, Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray what = QStringLiteral("stream \"%1\"").arg(entry.Name).toUtf8();
        return entry.Size < FMiniCutoff ? ReadMini(entry.Start, entry.Size, what.constData())
                                        : ReadRegular(entry.Start, entry.Size, what.constData());
    }
    Fail(QStringLiteral("the compound document has no stream \"%1\"").arg(AName));
}
