#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Little-endian fields appended to bytes, as the binary workbook formats store them.
class TByteWriter {
public:
    TByteWriter& U8(std::uint8_t AValue)
    {
        FData.append(char(AValue));
        return *this;
    }
    TByteWriter& U16(std::uint16_t AValue) { return Append(&AValue, sizeof AValue); }
    TByteWriter& U32(std::uint32_t AValue) { return Append(&AValue, sizeof AValue); }
    TByteWriter& Double(double AValue) { return Append(&AValue, sizeof AValue); }
    // The text's characters as UTF-16, without a count.
    TByteWriter& Utf16(const QString& AText) { return Append(AText.utf16(), std::size_t(AText.size()) * 2); }
    TByteWriter& Append(const void* AData, std::size_t ASize)
    {
        FData.append(static_cast<const char*>(AData), qsizetype(ASize));
        return *this;
    }
    TByteWriter& Append(const QByteArray& AData)
    {
        FData.append(AData);
        return *this;
    }
    QByteArray& Data() { return FData; }

private:
    QByteArray FData;
};
