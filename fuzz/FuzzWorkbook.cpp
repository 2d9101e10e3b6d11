#include "FuzzWorkbook.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <unistd.h>

const FormatSettings& FuzzFormatSettings()
{
    static const FormatSettings settings = FormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    return settings;
}

QString WriteFuzzInput(const std::uint8_t* AData, std::size_t ASize, const char* AExtension)
{
    const QString folder = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    const QString name = QStringLiteral("%1/tavrisol-fuzz-%2%3").arg(folder).arg(getpid()).arg(QLatin1String(AExtension));
    QFile file(name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(AData), qint64(ASize));
    return name;
}

void ExerciseWorkbook(Workbook& ABook)
{
    for (int s = 1; s <= ABook.SheetCount(); ++s) {
        ABook.SetActiveSheet(s);
        ABook.SheetName(s);
        const int rows = std::min(ABook.RowCount(), 300);
        const int cols = std::min(ABook.ColCount(), 60);
        for (int r = 1; r <= rows; ++r) {
            ABook.ColCountInRow(r);
            for (int c = 1; c <= cols; ++c) {
                int format = -1;
                const TCellValue value = ABook.GetCellValue(r, c, format);
                ABook.GetStringFromCell(r, c);
                if (value.Kind == TCellKind::Number && Workbook::IsDateFormat(ABook.FormatString(format)))
                    ABook.SerialToDate(value.Number);
                ABook.CellMergedBounds(r, c);
            }
        }
        ABook.AutoFilterRange();
    }
}

void FuzzWorkbookFile(const std::uint8_t* AData, std::size_t ASize, const char* AExtension)
{
    const QString name = WriteFuzzInput(AData, ASize, AExtension);
    try {
        auto book = OpenWorkbook(name, FuzzFormatSettings());
        ExerciseWorkbook(*book);
    } catch (const WorkbookError&) {
    }
}
