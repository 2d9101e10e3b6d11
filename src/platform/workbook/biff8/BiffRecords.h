#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <cstdint>

// The records of a BIFF stream: a 2-byte type, a 2-byte length and the data.

struct TBiffRecord {
    std::uint16_t Type = 0;
    qsizetype Offset = 0;  // of the record header in the stream
    QByteArrayView Data;
};

class TBiffRecordStream {
public:
    TBiffRecordStream(const QByteArray& AStream, const QString& AFileName);

    bool AtEnd() const { return FPos >= FStream.size(); }
    qsizetype Position() const { return FPos; }
    // Moves to a record header; WorkbookError when the offset lies outside the stream.
    void Seek(qsizetype AOffset);
    // The next record; WorkbookError when it runs past the end of the stream.
    TBiffRecord Next();
    // The type of the next record without moving on (0 at the end).
    std::uint16_t PeekType() const;

private:
    const QByteArray& FStream;
    QString FFileName;
    qsizetype FPos = 0;
};

// A byte-string decoder for the code page of a BIFF5 workbook.
class TCodePage {
public:
    void Set(std::uint16_t ACodePage);
    QString Decode(QByteArrayView ABytes);

private:
    QStringDecoder FDecoder{QStringDecoder::Latin1};
};

// Reads the fields of one record and of the CONTINUE records that extend it. Character
// data split across records restarts with a flags byte; other data runs straight on.
class TBiffData {
public:
    TBiffData(const TBiffRecord& ARecord, const QString& AFileName);
    // Takes in the CONTINUE records that follow in AStream.
    void AddContinues(TBiffRecordStream& AStream);

    qsizetype Remaining() const;
    bool AtEnd() const { return Remaining() == 0; }
    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    double F64();
    void Skip(qsizetype ACount);

    // BIFF8 strings: a 16-bit or 8-bit character count, flags, the characters.
    QString UnicodeString16();
    QString UnicodeString8();
    // The characters of a BIFF8 string whose count and flags were read already.
    QString UnicodeChars(int ACount, std::uint8_t AFlags);
    // A shared-string table entry; its formatting runs and phonetic data are skipped.
    QString RichExtendedString();
    // BIFF5 strings: a 16-bit or 8-bit byte count and bytes in the workbook's code page.
    QString ByteString16(TCodePage& ACodePage);
    QString ByteString8(TCodePage& ACodePage);
    QString Bytes(int ACount, TCodePage& ACodePage);

private:
    void Need(qsizetype ACount);
    // Whether the current segment is used up and another follows; moves to it.
    bool NextSegment();
    [[noreturn]] void Truncated() const;

    const QString& FFileName;
    std::uint16_t FType;
    QVarLengthArray<QByteArrayView, 4> FSegments;
    qsizetype FSegment = 0;
    qsizetype FPos = 0;
    qsizetype FTotalLeft = 0;
};
