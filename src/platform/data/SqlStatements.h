#pragma once

#include <QStringView>

#include <span>

// The SQL dialects whose strings, quoted names and comments decide where a statement ends.
// Every dialect reads '…' strings and "…" names with the quote doubled inside, -- line
// comments and /* */ block comments; each adds its own:
enum class TSqlDialect {
    PostgreSQL,  // E'…' strings with backslash escapes, $tag$ … $tag$ dollar quoting
    SQLite,      // [name] and `name`
    MySQL,       // backslash escapes in '…' and "…", `name`, # comments, "--" a comment only
                 // before a blank, /*! … */ run as SQL
    SqlServer,   // [name]
};

// How many statements ASql holds as ADialect reads it. Text between two semicolons that holds
// only blanks and comments is no statement: "SELECT 1; -- all" is one. A string, name or
// comment left open runs to the end of the text.
int SqlStatementCount(QStringView ASql, TSqlDialect ADialect);

// True when each of the dialects reads ASql as exactly one statement: a database whose dialect
// is not known for sure must not find a second statement where another dialect finds none.
bool IsOneSqlStatement(QStringView ASql, std::span<const TSqlDialect> ADialects);
