#include "BenchModel.h"

#include "ModelText.h"

#include <QFile>

#include <stdexcept>

void WriteModelText(const TFinance& AFin, const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ModelText(AFin).toUtf8()) < 0)
        throw std::runtime_error("cannot write " + AFileName.toStdString());
}
