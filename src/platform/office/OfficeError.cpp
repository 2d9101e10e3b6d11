/*
 * Builds OfficeError messages; a file problem reads as the native path, a colon and the problem.
 */
#include "OfficeError.h"

#include <QDir>

void RaiseOfficeError(const QString& AText)
{
    throw OfficeError(AText.toStdString());
}

void RaiseOfficeFileError(const QString& AFileName, const QString& AProblem)
{
    RaiseOfficeError(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(AFileName), AProblem));
}
