#pragma once

#include <QString>

// How the main window reads the name of a source: a file path, or for a database the
// connection string that stands in its place.

// The extension of a project, as SourceExtension gives it.
inline const QString ProjectExtension = QStringLiteral(".qlm");

// The lower-cased extension with its point ("" when the name part has none).
QString SourceExtension(const QString& ASource);
// The text after the last folder separator.
QString SourceNameWithoutFolder(const QString& ASource);
// The text before the last folder separator ("" when there is none).
QString SourceFolder(const QString& ASource);

// A connection string as it may be shown: the value of every password key ("Password",
// "Pwd", in any case) is "***". Only the shown text changes; the string that connects
// keeps the password.
QString ConnectionStringForDisplay(const QString& AConnectionString);
