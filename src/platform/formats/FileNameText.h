#pragma once

#include <QString>

// A file's path as a message shows it: in the system's separators, and cut in the middle to
// a readable length when it is longer (the end, with the file's own name, stays whole as far
// as it fits). Quoted, as it stands inside a sentence.
QString FileNameForMessage(const QString& AFileName);
