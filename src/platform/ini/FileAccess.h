#pragma once

#include <QByteArray>
#include <QString>

// Who may read a file that the program writes.
enum class TFileAccess {
    // As the user's file-creation mask allows, or as the file it replaces had it.
    Default,
    // Its owner alone (mode 0600, or a stricter mode the file had): for files that hold a
    // password, such as a connection string.
    OwnerOnly,
};

// Replaces AFileName (or the file a link of that name points to) with a file that holds
// AContent, readable by whom AAccess says. The content goes into a temporary file beside it,
// which takes the name in one step once it is whole: the name holds the old file or the whole
// new one, whenever the program stops, and a failed write leaves the old file and its mode as
// they were. An owner-only file is its owner's alone from the moment it exists. Answers the
// problem, empty when the file was written.
QString ReplaceFile(const QString& AFileName, const QByteArray& AContent, TFileAccess AAccess);

// Readies AFileName to be replaced by a file that only its owner may read and write, for a
// writer that copies the mode of the file it replaces (QSettings): an existing file loses
// every permission beyond its owner's reading and writing (a stricter mode stays); a missing
// one is made empty with just those.
void PrepareOwnerOnlyFile(const QString& AFileName);
