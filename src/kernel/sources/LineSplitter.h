#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstring>
#include <vector>

// Splits a line of bytes into fields: only the delimiter separates fields and nothing is
// trimmed; a field that starts with the quote character runs to the next quote that is not
// doubled (a doubled quote stands for one) or to the end of the line, and text after its
// closing quote up to the next delimiter is a field of its own. A delimiter at the end of a
// line adds an empty field; an empty line has no fields.
// The delimiter and the quote are ASCII, and the bytes are of an encoding in which an ASCII
// byte is always that character (UTF-8 and the 8-bit code pages), so the fields' bytes are
// those of the fields of the decoded line.
class TDelimitedLineSplitter {
public:
    TDelimitedLineSplitter(char ADelimiter, char AQuote) : FDelimiter(ADelimiter), FQuote(AQuote) {}

    // The fields of ALine (without its line end), at most AMaxFields of them (the rest of the
    // line is not looked at); they stay valid until the next call or until ALine goes away.
    const std::vector<QByteArrayView>& Split(QByteArrayView ALine, std::size_t AMaxFields = SIZE_MAX);

private:
    char FDelimiter;
    char FQuote;
    std::vector<QByteArrayView> FFields;
    QByteArray FUnquoted;  // fields whose doubled quotes were taken out
};

// Hands each line of ABytes to ASink without its line end (CR LF, LF or CR); a last line
// without a line end counts too, a line end at the very end adds no empty line.
template <typename TSink>
void ForEachLine(QByteArrayView ABytes, TSink&& ASink)
{
    const char* const begin = ABytes.data();
    const char* const end = begin + ABytes.size();
    // The next CR and LF are each looked for once and kept until passed, so a file with one
    // kind of line end is not searched to its end for the other at every line.
    const char* cr = begin - 1;
    const char* lf = begin - 1;
    const auto next = [end](const char* AFrom, char AByte) {
        const void* found = std::memchr(AFrom, AByte, std::size_t(end - AFrom));
        return found ? static_cast<const char*>(found) : end;
    };
    for (const char* line = begin; line < end;) {
        if (cr < line)
            cr = next(line, '\r');
        if (lf < line)
            lf = next(line, '\n');
        const char* const lineEnd = cr < lf ? cr : lf;
        ASink(QByteArrayView(line, lineEnd - line));
        line = lineEnd + (lineEnd + 1 < end && lineEnd[0] == '\r' && lineEnd[1] == '\n' ? 2 : 1);
    }
}
