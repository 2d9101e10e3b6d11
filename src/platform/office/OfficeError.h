#pragma once

#include <QString>

#include <stdexcept>

// A report document that was refused or could not be written: the message says which and why.
class OfficeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws an OfficeError with the text as it stands.
[[noreturn]] void RaiseOfficeError(const QString& AText);
// Throws an OfficeError whose message names the file and the problem.
[[noreturn]] void RaiseOfficeFileError(const QString& AFileName, const QString& AProblem);
