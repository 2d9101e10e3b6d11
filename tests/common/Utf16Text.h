#pragma once

#include <QByteArray>

#include <string_view>

// Text as the bytes of UTF-16, written out by hand so tests do not rely on the code they test.
namespace Utf16Text {

inline QByteArray LittleEndian(std::u16string_view AText)
{
    QByteArray bytes;
    for (const char16_t c : AText) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

inline QByteArray BigEndian(std::u16string_view AText)
{
    QByteArray bytes;
    for (const char16_t c : AText) {
        bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return bytes;
}

inline const QByteArray LittleEndianBom("\xFF\xFE", 2);

}  // namespace Utf16Text
