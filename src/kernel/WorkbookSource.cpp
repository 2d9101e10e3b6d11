#include "Finance.h"

#include <stdexcept>

// Temporary until the workbook import lands: a workbook cannot be read yet.
bool TFinance::LoadFromExcelFile(const QString& AFileName, QObject*)
{
    throw std::runtime_error(
        QStringLiteral("\"%1\": reading workbooks is not available yet").arg(AFileName).toStdString());
}
