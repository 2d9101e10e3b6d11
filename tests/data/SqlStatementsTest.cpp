#include "SqlStatements.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using enum TSqlDialect;

struct TCase {
    const char* Sql;
    // The statements PostgreSQL, SQLite, MySQL and SQL Server each read.
    int PostgreSQL, SQLite, MySQL, SqlServer;
};

TEST(SqlStatementCount, ReadsStringsNamesAndCommentsAsEachDialectDoes)
{
    const TCase cases[] = {
        {"SELECT * FROM w", 1, 1, 1, 1},
        {"SELECT * FROM w; DELETE FROM w", 2, 2, 2, 2},
        {"SELECT 1; SELECT 2;", 2, 2, 2, 2},
        // Blanks, comments and empty statements after the last one make none.
        {"SELECT * FROM t; -- all", 1, 1, 1, 1},
        {"SELECT * FROM t;\r\n  /* the end */ ;\n\t", 1, 1, 1, 1},
        {"", 0, 0, 0, 0},
        {" -- nothing\n /* at all */ ; ", 0, 0, 0, 0},
        // Quoted semicolons; a doubled quote stays inside.
        {"SELECT 'a;b', \"c;d\" FROM t", 1, 1, 1, 1},
        {"SELECT 'it''s; fine' FROM t", 1, 1, 1, 1},
        {"SELECT 'it''s'; DELETE FROM w", 2, 2, 2, 2},
        {"SELECT \"a\"\"; b\" FROM t", 1, 1, 1, 1},
        {"SELECT 1 -- ; DELETE FROM w\n, 2 /* ; DELETE\n FROM w */ FROM t", 1, 1, 1, 1},
        // A block comment does not nest: what follows its first end is read again.
        {"/* /* */ SELECT 1; */", 2, 2, 2, 2},
        // Left open, a string or comment runs to the end.
        {"SELECT 'open; DELETE FROM w", 1, 1, 1, 1},
        {"SELECT 1 /* open; DELETE FROM w", 1, 1, 1, 1},
        // PostgreSQL's dollar quoting; $1 is a parameter and a $ inside a name no quote.
        {"SELECT $$a;b$$ FROM t", 1, 2, 2, 2},
        {"SELECT $body$ 'x'; $$ $ $body$", 1, 2, 2, 2},
        {"SELECT $x$; DELETE FROM w; $x$", 1, 3, 3, 3},
        {"SELECT * FROM t WHERE a = $1; DELETE FROM w", 2, 2, 2, 2},
        {"SELECT a$b$ FROM t; DELETE FROM w; SELECT $b$", 3, 3, 3, 3},
        // A backslash escapes the quote in PostgreSQL's E'…' and in MySQL's strings only.
        {"SELECT E'\\''; COMMIT; DELETE FROM w; --'", 3, 1, 4, 1},
        {"SELECT e'\\\\'; DELETE FROM w", 2, 2, 2, 2},
        {"SELECT date'a\\'; DELETE FROM w; -- '", 2, 2, 1, 2},
        {"SELECT 'a\\'; DELETE FROM w; --'", 2, 2, 1, 2},
        {"SELECT \"a\\\"; DELETE FROM w; --\"", 2, 2, 1, 2},
        // Names in brackets and back quotes.
        {"SELECT [a;b] FROM t", 2, 1, 2, 1},
        {"SELECT [a'b]; DELETE FROM w; --'", 1, 2, 1, 2},
        {"SELECT [a]]; b] FROM t", 2, 1, 2, 1},
        {"SELECT `a;b` FROM t", 2, 1, 1, 2},
        // MySQL's # comments, "--" without a blank, and /*! … */ run as SQL.
        {"SELECT 1 # ; DELETE FROM w", 2, 2, 1, 2},
        {"SELECT 1 --1; DELETE FROM w", 1, 1, 2, 1},
        {"SELECT 1 --\tx; DELETE FROM w", 1, 1, 1, 1},
        {"SELECT 1 /*! ; DELETE FROM w */", 1, 1, 2, 1},
    };
    for (const TCase& c : cases) {
        const QString sql = QString::fromUtf8(c.Sql);
        EXPECT_EQ(SqlStatementCount(sql, PostgreSQL), c.PostgreSQL) << c.Sql;
        EXPECT_EQ(SqlStatementCount(sql, SQLite), c.SQLite) << c.Sql;
        EXPECT_EQ(SqlStatementCount(sql, MySQL), c.MySQL) << c.Sql;
        EXPECT_EQ(SqlStatementCount(sql, SqlServer), c.SqlServer) << c.Sql;
    }
}

TEST(IsOneSqlStatement, HoldsOnlyWhenEveryDialectReadsOne)
{
    const TSqlDialect all[] = {PostgreSQL, SQLite, MySQL, SqlServer};
    const TSqlDialect postgres[] = {PostgreSQL};
    EXPECT_TRUE(IsOneSqlStatement(u"SELECT 'a;b' FROM t; -- all", all));
    EXPECT_TRUE(IsOneSqlStatement(u"SELECT $$a;b$$", postgres));
    EXPECT_FALSE(IsOneSqlStatement(u"SELECT $$a;b$$", all));
    EXPECT_FALSE(IsOneSqlStatement(u"SELECT 'a\\'; DELETE FROM w; --'", all));
    EXPECT_FALSE(IsOneSqlStatement(u"-- nothing", postgres));
}

}  // namespace
