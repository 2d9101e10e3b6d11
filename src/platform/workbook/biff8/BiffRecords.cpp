#include "BiffRecords.h"

#include "Workbook.h"

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

constexpr std::uint16_t ContinueRecord = 0x003C;
constexpr std::uint8_t HighByteFlag = 0x01;
constexpr std::uint8_t PhoneticFlag = 0x04;
constexpr std::uint8_t RichFlag = 0x08;

}  // namespace

TBiffRecordStream::TBiffRecordStream(const QByteArray& AStream, const QString& AFileName)
    : FStream(AStream), FFileName(AFileName)
{
}

void TBiffRecordStream::Seek(qsizetype AOffset)
{
    if (AOffset < 0 || AOffset >= FStream.size())
        RaiseWorkbookError(FFileName, QStringLiteral("a sheet lies outside the workbook stream"));
    FPos = AOffset;
}

TBiffRecord TBiffRecordStream::Next()
{
    if (FStream.size() - FPos < 4)
        RaiseWorkbookError(FFileName, QStringLiteral("the workbook stream ends inside a record"));
    const char* header = FStream.constData() + FPos;
    TBiffRecord record;
    record.Type = qFromLittleEndian<std::uint16_t>(header);
    record.Offset = FPos;
    const std::uint16_t length = qFromLittleEndian<std::uint16_t>(header + 2);
    if (FStream.size() - FPos - 4 < length)
        RaiseWorkbookError(FFileName, QStringLiteral("record 0x%1 runs past the end of the workbook stream")
                                          .arg(record.Type, 4, 16, QLatin1Char('0')));
    record.Data = QByteArrayView(header + 4, length);
    FPos += 4 + length;
    return record;
}

std::uint16_t TBiffRecordStream::PeekType() const
{
    if (FStream.size() - FPos < 4)
        return 0;
    return qFromLittleEndian<std::uint16_t>(FStream.constData() + FPos);
}

void TCodePage::Set(std::uint16_t ACodePage)
{
    QByteArray name;
    switch (ACodePage) {
    case 367: name = "US-ASCII"; break;
    case 1200: name = "UTF-16LE"; break;
    case 10000:
    case 32768: name = "macintosh"; break;
    case 32769: name = "windows-1252"; break;
    case 932: name = "Shift_JIS"; break;
    case 936: name = "GBK"; break;
    case 949: name = "windows-949"; break;
    case 950: name = "Big5"; break;
    case 1361: name = "Johab"; break;
    default:
        name = (ACodePage >= 1250 && ACodePage <= 1258) || ACodePage == 874
                   ? "windows-" + QByteArray::number(ACodePage)
                   : "cp" + QByteArray::number(ACodePage);
    }
    QStringDecoder decoder(name.constData());
    // An unknown code page reads as Windows Latin 1, the most common one.
    FDecoder = decoder.isValid() ? std::move(decoder) : QStringDecoder("windows-1252");
    if (!FDecoder.isValid())
        FDecoder = QStringDecoder(QStringDecoder::Latin1);
}

QString TCodePage::Decode(QByteArrayView ABytes)
{
    FDecoder.resetState();
    return FDecoder.decode(ABytes);
}

TBiffData::TBiffData(const TBiffRecord& ARecord, const QString& AFileName)
    : FFileName(AFileName), FType(ARecord.Type), FSegments{ARecord.Data}, FTotalLeft(ARecord.Data.size())
{
}

void TBiffData::AddContinues(TBiffRecordStream& AStream)
{
    while (AStream.PeekType() == ContinueRecord) {
        const TBiffRecord next = AStream.Next();
        FSegments.push_back(next.Data);
        FTotalLeft += next.Data.size();
    }
}

qsizetype TBiffData::Remaining() const
{
    return FTotalLeft;
}

void TBiffData::Truncated() const
{
    RaiseWorkbookError(FFileName, QStringLiteral("record 0x%1 is shorter than its content")
                                      .arg(FType, 4, 16, QLatin1Char('0')));
}

void TBiffData::Need(qsizetype ACount)
{
    if (ACount < 0 || ACount > FTotalLeft)
        Truncated();
}

bool TBiffData::NextSegment()
{
    if (FPos < FSegments[FSegment].size() || FSegment + 1 >= FSegments.size())
        return false;
    ++FSegment;
    FPos = 0;
    return true;
}

void TBiffData::Skip(qsizetype ACount)
{
    Need(ACount);
    FTotalLeft -= ACount;
    while (ACount > 0) {
        const qsizetype n = std::min(ACount, FSegments[FSegment].size() - FPos);
        FPos += n;
        ACount -= n;
        if (ACount > 0)
            NextSegment();
    }
}

std::uint8_t TBiffData::U8()
{
    Need(1);
    while (FPos == FSegments[FSegment].size())
        NextSegment();
    --FTotalLeft;
    return std::uint8_t(FSegments[FSegment][FPos++]);
}

std::uint16_t TBiffData::U16()
{
    const std::uint16_t low = U8();
    return std::uint16_t(low | (U8() << 8));
}

std::uint32_t TBiffData::U32()
{
    const std::uint32_t low = U16();
    return low | (std::uint32_t(U16()) << 16);
}

double TBiffData::F64()
{
    const std::uint64_t low = U32();
    return std::bit_cast<double>(low | (std::uint64_t(U32()) << 32));
}

QString TBiffData::UnicodeString16()
{
    const int count = U16();
    return UnicodeChars(count, U8());
}

QString TBiffData::UnicodeString8()
{
    const int count = U8();
    return UnicodeChars(count, U8());
}

QString TBiffData::UnicodeChars(int ACount, std::uint8_t AFlags)
{
    bool wide = AFlags & HighByteFlag;
    QString text;
    text.reserve(std::min<qsizetype>(ACount, FTotalLeft));
    int done = 0;
    while (done < ACount) {
        const QByteArrayView segment = FSegments[FSegment];
        qsizetype available = segment.size() - FPos;
        if (available == 0) {
            if (!NextSegment())
                Truncated();
            wide = U8() & HighByteFlag;
            continue;
        }
        const int n = int(std::min<qsizetype>(ACount - done, wide ? available / 2 : available));
        if (n == 0)
            Truncated();
        const char* data = segment.data() + FPos;
        if (wide) {
            const qsizetype at = text.size();
            text.resize(at + n);
            qFromLittleEndian<char16_t>(data, n, text.data() + at);
        } else {
            text.append(QLatin1StringView(data, n));
        }
        const qsizetype bytes = wide ? 2 * n : n;
        FPos += bytes;
        FTotalLeft -= bytes;
        done += n;
    }
    return text;
}

QString TBiffData::RichExtendedString()
{
    const int count = U16();
    const std::uint8_t flags = U8();
    const int runs = (flags & RichFlag) ? U16() : 0;
    const qsizetype phonetic = (flags & PhoneticFlag) ? qsizetype(U32()) : 0;
    QString text = UnicodeChars(count, flags);
    Skip(4 * qsizetype(runs));
    Skip(phonetic);
    return text;
}

QString TBiffData::ByteString16(TCodePage& ACodePage)
{
    return Bytes(U16(), ACodePage);
}

QString TBiffData::ByteString8(TCodePage& ACodePage)
{
    return Bytes(U8(), ACodePage);
}

QString TBiffData::Bytes(int ACount, TCodePage& ACodePage)
{
    Need(ACount);
    QByteArray bytes(ACount, Qt::Uninitialized);
    for (int i = 0; i < ACount; ++i)
        bytes[i] = char(U8());
    return ACodePage.Decode(bytes);
}
