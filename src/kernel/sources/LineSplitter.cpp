#include "LineSplitter.h"

const std::vector<QByteArrayView>& TDelimitedLineSplitter::Split(QByteArrayView ALine, std::size_t AMaxFields)
{
    FFields.clear();
    FUnquoted.resize(0);
    const char* const begin = ALine.data();
    const char* const end = begin + ALine.size();
    const char* p = begin;
    while (p != end && FFields.size() < AMaxFields) {
        if (*p == FQuote) {
            const char* const start = ++p;
            while (p != end && *p != FQuote)
                ++p;
            if (p == end || p + 1 == end || p[1] != FQuote) {
                FFields.emplace_back(start, p);
                if (p != end)
                    ++p;  // the closing quote
            } else {
                // Doubled quotes: the field is copied without them. Reserved once per line, so
                // that the views already handed out stay valid.
                if (FUnquoted.isEmpty())
                    FUnquoted.reserve(ALine.size());
                const qsizetype from = FUnquoted.size();
                FUnquoted.append(start, p - start);
                while (p != end) {
                    if (*p == FQuote) {
                        if (p + 1 != end && p[1] == FQuote) {
                            FUnquoted.append(FQuote);
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    FUnquoted.append(*p++);
                }
                FFields.push_back(QByteArrayView(FUnquoted).sliced(from));
            }
        } else {
            // Fields are short: a plain scan beats a library search here.
            const char* const start = p;
            while (p != end && *p != FDelimiter)
                ++p;
            FFields.emplace_back(start, p);
        }
        if (p != end && *p == FDelimiter) {
            ++p;
            if (p == end && FFields.size() < AMaxFields)
                FFields.emplace_back();
        }
    }
    return FFields;
}
