#pragma once

#include <QString>

// The folder the program's temporary files go into: the user's temporary folder (TMPDIR)
// when it is a folder the program may write into, else the system's (/tmp). Qt answers an
// empty path for a TMPDIR that names no folder, which would put the files into the working
// folder, or under the root folder's name into the root folder.
QString TemporaryFolder();
