#include "Biff8Reader.h"
#include "FuzzWorkbook.h"

// Reads from memory: the compound file and BIFF layers see the input as it is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(AData), qsizetype(ASize));
    const QString name = QStringLiteral("fuzz.xls");
    try {
        Workbook book(CreateBiff8Reader(data, name), name, FuzzFormatSettings());
        ExerciseWorkbook(book);
    } catch (const WorkbookError&) {
    }
    return 0;
}
