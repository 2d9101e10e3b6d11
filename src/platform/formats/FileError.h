#pragma once

#include <QString>

#include <stdexcept>

// A file that could not be opened, read or written: its name and the system's problem. The
// derived errors say which of these failed; the user's sentence is worded where the error is
// shown, in the user's language, with the problem as its detail. what() names the file and
// the problem, for logs.
class FileError : public std::runtime_error {
public:
    FileError(const QString& AFileName, const QString& AProblem);

    const QString& FileName() const { return FFileName; }
    const QString& Problem() const { return FProblem; }

private:
    QString FFileName;
    QString FProblem;
};
