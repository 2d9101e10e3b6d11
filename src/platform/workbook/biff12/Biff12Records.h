#pragma once

#include "ZipArchive.h"

#include <QString>

#include <cstdint>
#include <memory>

class TBiff12RecordReader;

// The fields of one record, read in order; reading past the record's end fails.
class TBiff12Fields {
public:
    TBiff12Fields(const char* AData, qsizetype ASize, const TBiff12RecordReader& AReader)
        : FData(AData), FSize(ASize), FReader(AReader)
    {
    }

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    double Double();
    // An XLWideString: a 32-bit count of UTF-16 code units, then the units.
    QString WideString();
    // As WideString; a count of 0xFFFFFFFF stands for no string.
    QString NullableWideString();
    void Skip(qsizetype ABytes);

private:
    const char* Take(qsizetype ABytes);
    QString Units(std::uint32_t ACount);

    const char* FData;
    qsizetype FSize;
    qsizetype FPos = 0;
    const TBiff12RecordReader& FReader;
};

// Streams the records of one .xlsb part: a type of one or two bytes and a size of one to
// four bytes, seven bits in each, then the payload. Only the records whose fields are read
// are held in memory, and only up to a bound; the others are skipped as they stream by.
class TBiff12RecordReader {
public:
    // The largest record whose fields are read; cell, string and style records are far smaller.
    static constexpr qsizetype MaxFieldsSize = 16 << 20;

    TBiff12RecordReader(const ZipArchive& AArchive, QString APartName);

    // Moves to the next record; false at the end of the part.
    bool Next();
    std::uint32_t Type() const { return FType; }
    // The current record's fields; valid until Next is called again.
    TBiff12Fields Fields();

    // An error naming the file and the damaged part.
    [[noreturn]] void Fail(const QString& AProblem) const;

private:
    bool Fill(qsizetype ABytes);
    std::uint8_t HeaderByte();
    void SkipRest();

    const ZipArchive& FArchive;
    QString FPartName;
    std::unique_ptr<ZipEntryStream> FStream;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    qsizetype FEnd = 0;
    bool FAtEnd = false;
    std::uint32_t FType = 0;
    std::uint32_t FSize = 0;
    std::uint32_t FUnread = 0;  // bytes of the current record not consumed yet
};
