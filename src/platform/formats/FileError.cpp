#include "FileError.h"

#include "FileNameText.h"

FileError::FileError(const QString& AFileName, const QString& AProblem)
    : std::runtime_error((FileNameForMessage(AFileName) + QStringLiteral(": ") + AProblem).toStdString()),
      FFileName(AFileName), FProblem(AProblem)
{
}
