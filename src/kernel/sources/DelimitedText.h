#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringView>

#include <cstdint>

#include <stdexcept>
#include <vector>

class TStringTable;

// A text file that cannot be opened or read.
class TextFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws a TextFileError: the file cannot be opened (AOpening) or read, then the system's
// reason after "Details:".
[[noreturn]] void RaiseTextFileError(const QString& AFileName, bool AOpening, const QString& AReason);

// The field delimiter of a delimited text file, judged from its first line (quoted parts
// included): a tab, else ";", else ",", else a blank, else ";".
QChar DetectDelimiter(QStringView ALine);

// Splits lines into fields: only the delimiter separates fields and nothing is trimmed; a
// field that starts with the quote character runs to the next quote that is not doubled (a
// doubled quote stands for one) or to the end of the line, and text after its closing quote
// up to the next delimiter is a field of its own. A delimiter at the end of a line adds an
// empty field; an empty line has no fields.
class TDelimitedLineSplitter {
public:
    TDelimitedLineSplitter(QChar ADelimiter, QChar AQuote) : FDelimiter(ADelimiter), FQuote(AQuote) {}

    // The fields of ALine, at most AMaxFields of them (the rest of the line is not looked
    // at); they stay valid until the next call or until ALine goes away.
    const std::vector<QStringView>& Split(QStringView ALine, std::size_t AMaxFields = SIZE_MAX);

private:
    QChar FDelimiter;
    QChar FQuote;
    std::vector<QStringView> FFields;
    QString FUnquoted;  // fields whose doubled quotes were taken out
};

// The most columns a text file may have: the width of a spreadsheet.
constexpr int MaxTextColumns = 16384;
// The most cells a text file's table may have (a gigabyte of cell ids).
constexpr std::size_t MaxTextCells = std::size_t(1) << 28;

// Reads a delimited text file into ATable. ADelimiter ";" means: take the delimiter that
// DetectDelimiter finds on line 0. Line 0 sets the width of every row; a line without fields
// or with an empty first field is not stored (line 0 included), so the first stored line is
// the header row. Throws TextFileError naming the file when it cannot be read, and
// TLoadRefusal when it has more than MaxTextColumns columns or MaxTextCells cells.
void ReadDelimitedTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote,
                           const QByteArray& ALegacyCodePage, TStringTable& ATable);
