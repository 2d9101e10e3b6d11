#pragma once

#include "FileError.h"

#include <QString>
#include <QtGlobal>

// Checks made on a path before any reader opens it. A named pipe waits for a writer that
// never comes, a device such as /dev/zero never ends and a folder holds no bytes: only a
// regular file is read, whatever its name says.

// What a path names, links followed.
enum class TPathKind { Missing, RegularFile, Folder, NamedPipe, Device, Other };
TPathKind PathKind(const QString& APath);

// A path that names something other than a regular file.
class NotARegularFileError : public FileError {
public:
    NotARegularFileError(const QString& AFileName, TPathKind AKind);

    TPathKind Kind() const { return FKind; }

private:
    TPathKind FKind;
};

// A file far larger than any the program writes of its kind: it is something else under the
// name, and reading it whole would take minutes or all the memory.
class FileTooLargeError : public FileError {
public:
    FileTooLargeError(const QString& AFileName, qint64 ALimitBytes);

    qint64 LimitBytes() const { return FLimitBytes; }

private:
    qint64 FLimitBytes;
};

// Throws NotARegularFileError when APath exists and is no regular file. A missing path passes:
// its reader says that it does not exist.
void RequireRegularFile(const QString& APath);
// Throws FileTooLargeError when the file at APath holds more than ALimitBytes.
void RequireSizeAtMost(const QString& APath, qint64 ALimitBytes);
