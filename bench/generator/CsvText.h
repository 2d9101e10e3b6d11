#pragma once

#include <string>
#include <string_view>

// Appends one field of a delimited text line, quoted when the delimiter, a quote or a line
// end would otherwise break it.
inline void AppendCsvField(std::string& ALine, std::string_view AField, char ADelimiter)
{
    if (AField.find_first_of(std::string{ADelimiter, '"', '\r', '\n'}) == std::string_view::npos) {
        ALine += AField;
        return;
    }
    ALine += '"';
    for (const char c : AField) {
        if (c == '"')
            ALine += '"';
        ALine += c;
    }
    ALine += '"';
}
