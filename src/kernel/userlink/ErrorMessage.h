#pragma once

#include <QString>

#include <exception>

// What the user reads of an error that stopped an operation. A file that could not be opened,
// read or written (a workbook, a text file, a project) gets its sentence from the text table,
// in the user's language, naming the file; the technical detail follows after "Details:" as
// the system gave it. Any other error reads as its own message.
QString UserErrorMessage(const std::exception& AError);
