#include "SqlStatements.h"

#include <algorithm>

namespace {

bool IsNameChar(QChar AChar)
{
    return AChar.isLetterOrNumber() || AChar == u'_' || AChar == u'$';
}

class TStatementCounter {
public:
    TStatementCounter(QStringView ASql, TSqlDialect ADialect) : FSql(ASql), FDialect(ADialect) {}

    int Count()
    {
        while (FPos < FSql.size()) {
            if (SkipComment())
                continue;
            const QChar c = FSql[FPos];
            if (c == u';') {
                EndStatement();
                ++FPos;
                continue;
            }
            if (!c.isSpace())
                FHasContent = true;
            if (!SkipQuoted())
                ++FPos;
        }
        EndStatement();
        return FCount;
    }

private:
    QChar At(qsizetype APos) const { return APos < FSql.size() ? FSql[APos] : QChar(); }
    bool Is(TSqlDialect ADialect) const { return FDialect == ADialect; }

    void EndStatement()
    {
        if (FHasContent)
            ++FCount;
        FHasContent = false;
    }

    // A comment at FPos is skipped whole; false when none starts there.
    bool SkipComment()
    {
        const QChar c = FSql[FPos];
        const QChar next = At(FPos + 1);
        const bool dashes = c == u'-' && next == u'-' && (!Is(TSqlDialect::MySQL) || At(FPos + 2).isSpace()
                                                          || FPos + 2 == FSql.size());
        if (dashes || (c == u'#' && Is(TSqlDialect::MySQL))) {
            const qsizetype end = FSql.indexOf(u'\n', FPos);
            FPos = end < 0 ? FSql.size() : end + 1;
            return true;
        }
        if (c == u'/' && next == u'*') {
            // MySQL runs the text of /*! … */ as SQL: only its markers are left out.
            if (Is(TSqlDialect::MySQL) && At(FPos + 2) == u'!')
                return false;
            const qsizetype end = FSql.indexOf(u"*/", FPos + 2);
            FPos = end < 0 ? FSql.size() : end + 2;
            return true;
        }
        return false;
    }

    // A string or quoted name at FPos is skipped whole; false when none starts there.
    bool SkipQuoted()
    {
        const QChar c = FSql[FPos];
        const bool mySql = Is(TSqlDialect::MySQL);
        if (c == u'\'')
            return SkipTo(u'\'', mySql || IsEscapeStringPrefix());
        if (c == u'"')
            return SkipTo(u'"', mySql);
        if (c == u'`' && (mySql || Is(TSqlDialect::SQLite)))
            return SkipTo(u'`', false);
        if (c == u'[' && (Is(TSqlDialect::SQLite) || Is(TSqlDialect::SqlServer)))
            return SkipTo(u']', false);
        if (c == u'$' && Is(TSqlDialect::PostgreSQL))
            return SkipDollarQuoted();
        return false;
    }

    // PostgreSQL's E'…' (or e'…'): the E a word of its own, right before the quote.
    bool IsEscapeStringPrefix() const
    {
        if (!Is(TSqlDialect::PostgreSQL) || FPos == 0 || (FSql[FPos - 1] != u'E' && FSql[FPos - 1] != u'e'))
            return false;
        return FPos == 1 || !IsNameChar(FSql[FPos - 2]);
    }

    // From the opening character at FPos past the closing one; a doubled closing character
    // stands for one, and with ABackslash a backslash takes the character after it.
    bool SkipTo(QChar AClose, bool ABackslash)
    {
        ++FPos;
        while (FPos < FSql.size()) {
            const QChar c = FSql[FPos++];
            if (ABackslash && c == u'\\') {
                ++FPos;
            } else if (c == AClose) {
                if (At(FPos) != AClose)
                    return true;
                ++FPos;
            }
        }
        FPos = FSql.size();
        return true;
    }

    // $tag$ … $tag$, the tag empty or a name; $1, a parameter, and a $ inside a name are no quote.
    bool SkipDollarQuoted()
    {
        if (FPos > 0 && IsNameChar(FSql[FPos - 1]))
            return false;
        qsizetype end = FPos + 1;
        if (end < FSql.size() && (FSql[end].isLetter() || FSql[end] == u'_')) {
            while (end < FSql.size() && (FSql[end].isLetterOrNumber() || FSql[end] == u'_'))
                ++end;
        }
        if (At(end) != u'$')
            return false;
        const QStringView tag = FSql.sliced(FPos, end + 1 - FPos);
        const qsizetype close = FSql.indexOf(tag, end + 1);
        FPos = close < 0 ? FSql.size() : close + tag.size();
        return true;
    }

    QStringView FSql;
    TSqlDialect FDialect;
    qsizetype FPos = 0;
    int FCount = 0;
    bool FHasContent = false;
};

}  // namespace

int SqlStatementCount(QStringView ASql, TSqlDialect ADialect)
{
    return TStatementCounter(ASql, ADialect).Count();
}

bool IsOneSqlStatement(QStringView ASql, std::span<const TSqlDialect> ADialects)
{
    return std::all_of(ADialects.begin(), ADialects.end(),
                       [ASql](TSqlDialect ADialect) { return SqlStatementCount(ASql, ADialect) == 1; });
}
