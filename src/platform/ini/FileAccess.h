#pragma once

#include <QFileDevice>
#include <QString>

// Who may read a file that the program writes.
enum class TFileAccess {
    // As the user's file-creation mask allows, or as the file it replaces had it.
    Default,
    // Its owner alone (mode 0600, or a stricter mode the file had): for files that hold a
    // password, such as a connection string.
    OwnerOnly,
};

// Readies AFileName to be replaced by a file that only its owner may read and write: an
// existing file loses every permission beyond its owner's reading and writing (a stricter
// mode stays); a missing one is made empty with just those. The atomic writers (QSaveFile,
// and QSettings through it) give their new file the mode of the file it replaces, so what they
// write is never readable by others, not even for a moment. Answers whether it made the file,
// for a writer that fails to remove it again.
bool PrepareOwnerOnlyFile(const QString& AFileName);

// The permissions of the readied AFileName, for its new file: QSaveFile copies what the running
// user may do with the old one, which for the superuser includes reading whatever its mode.
QFileDevice::Permissions OwnerOnlyPermissions(const QString& AFileName);
