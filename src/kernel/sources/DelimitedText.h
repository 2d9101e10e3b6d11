#pragma once

#include "FileError.h"
#include "FormatSettings.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <stdexcept>

class TStringTable;

// A text file that could not be opened (Opening) or read.
class TextFileError : public FileError {
public:
    TextFileError(bool AOpening, const QString& AFileName, const QString& AReason)
        : FileError(AFileName, AReason), FOpening(AOpening)
    {
    }

    bool Opening() const { return FOpening; }

private:
    bool FOpening;
};

[[noreturn]] void RaiseTextFileError(const QString& AFileName, bool AOpening, const QString& AReason);

// Whether the first bytes of a file hold what no text holds (a NUL character, or for UTF-16
// a code unit that is no character): the file is binary data, whatever its name says.
bool StartsWithBinaryData(const QString& AFileName);

// The field delimiter of a delimited text file, judged from its first line (quoted parts
// included): a tab, else ";", else ",", else a blank, else ";".
QChar DetectDelimiter(QStringView ALine);

// The most columns a text file may have: the width of a spreadsheet.
constexpr int MaxTextColumns = 16384;
// The most cells a text file's table may have (a gigabyte of cell ids).
constexpr std::size_t MaxTextCells = std::size_t(1) << 28;

// Reads a delimited text file into ATable. ADelimiter ";" means: take the delimiter that
// DetectDelimiter finds on line 0. The delimiter and the quote are ASCII characters other
// than CR and LF (std::invalid_argument otherwise). Line 0 sets the width of every row; a line
// without fields or with an empty first field is not stored (line 0 included), so the first
// stored line is the header row. Fields are split as TDelimitedLineSplitter does. Throws TextFileError naming the file when it cannot be read, and
// TLoadRefusal when it has more than MaxTextColumns columns or MaxTextCells cells, its counts
// written in AFormat, the user's regional settings.
void ReadDelimitedTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote,
                           const QByteArray& ALegacyCodePage, const FormatSettings& AFormat, TStringTable& ATable);
