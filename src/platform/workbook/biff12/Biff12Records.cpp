#include "Biff12Records.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype ChunkSize = 64 * 1024;

}  // namespace

const char* TBiff12Fields::Take(qsizetype ABytes)
{
    if (ABytes < 0 || ABytes > FSize - FPos)
        FReader.Fail(QStringLiteral("a record is shorter than its fields"));
    const char* data = FData + FPos;
    FPos += ABytes;
    return data;
}

std::uint8_t TBiff12Fields::U8()
{
    return std::uint8_t(*Take(1));
}

std::uint16_t TBiff12Fields::U16()
{
    return qFromLittleEndian<std::uint16_t>(Take(2));
}

std::uint32_t TBiff12Fields::U32()
{
    return qFromLittleEndian<std::uint32_t>(Take(4));
}

double TBiff12Fields::Double()
{
    const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(Take(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QString TBiff12Fields::Units(std::uint32_t ACount)
{
    if (ACount > std::uint32_t((FSize - FPos) / 2))
        FReader.Fail(QStringLiteral("a text is longer than its record"));
    QString text(qsizetype(ACount), Qt::Uninitialized);
    qFromLittleEndian<std::uint16_t>(Take(qsizetype(ACount) * 2), qsizetype(ACount), text.data());
    return text;
}

QString TBiff12Fields::WideString()
{
    return Units(U32());
}

QString TBiff12Fields::NullableWideString()
{
    const std::uint32_t count = U32();
    return count == 0xFFFFFFFFu ? QString() : Units(count);
}

void TBiff12Fields::Skip(qsizetype ABytes)
{
    Take(ABytes);
}

TBiff12RecordReader::TBiff12RecordReader(const ZipArchive& AArchive, QString APartName)
    : FArchive(AArchive), FPartName(std::move(APartName)), FStream(AArchive.OpenEntry(FPartName)),
      FBuffer(ChunkSize, Qt::Uninitialized)
{
}

void TBiff12RecordReader::Fail(const QString& AProblem) const
{
    FArchive.Fail(QStringLiteral("the part %1 is damaged: %2").arg(FPartName, AProblem));
}

// Makes at least ABytes available from FPos; false when the part ends before.
bool TBiff12RecordReader::Fill(qsizetype ABytes)
{
    if (FEnd - FPos >= ABytes)
        return true;
    if (FPos > 0) {
        std::memmove(FBuffer.data(), FBuffer.constData() + FPos, std::size_t(FEnd - FPos));
        FEnd -= FPos;
        FPos = 0;
    }
    if (FBuffer.size() < ABytes)
        FBuffer.resize(ABytes);
    while (FEnd < ABytes && !FAtEnd) {
        const qint64 read = FStream->read(FBuffer.data() + FEnd, FBuffer.size() - FEnd);
        if (read < 0 && !FStream->Failure().isEmpty())
            FArchive.Fail(*FStream);
        if (read <= 0)
            FAtEnd = true;
        else
            FEnd += read;
    }
    return FEnd >= ABytes;
}

std::uint8_t TBiff12RecordReader::HeaderByte()
{
    if (!Fill(1))
        Fail(QStringLiteral("the last record is cut short"));
    return std::uint8_t(FBuffer[FPos++]);
}

void TBiff12RecordReader::SkipRest()
{
    while (FUnread > 0) {
        if (FPos == FEnd && !Fill(1))
            Fail(QStringLiteral("the last record is cut short"));
        const auto step = std::min<qsizetype>(FUnread, FEnd - FPos);
        FPos += step;
        FUnread -= std::uint32_t(step);
    }
}

bool TBiff12RecordReader::Next()
{
    SkipRest();
    if (!Fill(1))
        return false;
    std::uint8_t byte = HeaderByte();
    FType = byte & 0x7F;
    if (byte & 0x80) {
        byte = HeaderByte();
        if (byte & 0x80)
            Fail(QStringLiteral("a record type is longer than two bytes"));
        FType |= std::uint32_t(byte) << 7;
    }
    FSize = 0;
    for (int shift = 0;; shift += 7) {
        byte = HeaderByte();
        FSize |= std::uint32_t(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            break;
        if (shift == 21)
            Fail(QStringLiteral("a record size is longer than four bytes"));
    }
    FUnread = FSize;
    return true;
}

TBiff12Fields TBiff12RecordReader::Fields()
{
    if (FUnread != FSize)
        Fail(QStringLiteral("a record was read twice"));
    if (qsizetype(FSize) > MaxFieldsSize)
        Fail(QStringLiteral("a record of type %1 declares %2 bytes").arg(FType).arg(FSize));
    if (!Fill(qsizetype(FSize)))
        Fail(QStringLiteral("the last record is cut short"));
    const TBiff12Fields fields(FBuffer.constData() + FPos, qsizetype(FSize), *this);
    FPos += FSize;
    FUnread = 0;
    return fields;
}
