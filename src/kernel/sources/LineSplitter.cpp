#include "LineSplitter.h"

#include <cstring>

namespace {

// The first AByte in [ABegin, AEnd), or AEnd: eight bytes at a time, as a field is short but a
// library search costs a call per field.
const char* FindByte(const char* ABegin, const char* AEnd, char AByte)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ull;
    constexpr std::uint64_t Highs = 0x8080808080808080ull;
    const std::uint64_t pattern = Ones * std::uint8_t(AByte);
    const char* p = ABegin;
    for (; AEnd - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        word ^= pattern;
        const std::uint64_t zero = (word - Ones) & ~word & Highs;
        if (zero)
            return p + __builtin_ctzll(zero) / 8;
    }
    while (p != AEnd && *p != AByte)
        ++p;
    return p;
}

}  // namespace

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
            const char* const start = p;
            p = FindByte(p, end, FDelimiter);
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
