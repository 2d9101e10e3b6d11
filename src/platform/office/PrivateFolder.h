#pragma once

#include <QString>

// Folders that only the user can enter, for files that others on the machine must not read
// (reports about the user's data) in a folder that they share (the temporary folder).

// A new folder in AParent under a name nobody can guess: AStem and random characters, made in
// one step with access for its owner alone. Throws OfficeError naming AParent when it cannot.
QString MakePrivateFolder(const QString& AParent, const QString& AStem);
// Whether AFolder is still a folder (not a link) of the user's own that nobody else may read,
// write or enter: the temporary folder is cleaned now and then, and anyone may then make a
// folder of the same name there.
bool IsPrivateFolder(const QString& AFolder);
