#include "Biff8Reader.h"

#include "BiffGlobals.h"
#include "BiffSheet.h"
#include "CompoundFile.h"
#include "Workbook.h"

#include <optional>

namespace {

class TBiff8Reader : public TWorkbookReader {
public:
    TBiff8Reader(const TCompoundFile& AFile, const QString& AFileName)
        : FFileName(AFileName), FStream(WorkbookStream(AFile, AFileName))
    {
    }

    TWorkbookGlobals ReadGlobals() override
    {
        return Book().Globals;
    }

    void ReadSheet(int ASheet, TSheetBuilder& ABuilder) override
    {
        TBiffWorkbook& book = Book();
        if (ASheet < 0 || ASheet >= int(book.Sheets.size()))
            RaiseWorkbookError(FFileName, QStringLiteral("the workbook has no sheet %1").arg(ASheet + 1));
        ReadBiffSheet(FStream, book, ASheet, ABuilder, FFileName);
    }

private:
    static QByteArray WorkbookStream(const TCompoundFile& AFile, const QString& AFileName)
    {
        // An .xlsx saved with a password is an encrypted package inside a compound file.
        if (AFile.HasStream(QStringLiteral("EncryptionInfo")))
            RaiseWorkbookError(AFileName, TWorkbookFault::PasswordProtected, QStringLiteral("the package is encrypted"));
        // Excel 97 and later name the stream "Workbook", Excel 5 and 95 "Book".
        for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book")})
            if (AFile.HasStream(name))
                return AFile.ReadStream(name);
        RaiseWorkbookError(AFileName, TWorkbookFault::NotAWorkbook,
                           QStringLiteral("the compound document holds no workbook stream"));
    }

    TBiffWorkbook& Book()
    {
        if (!FBook)
            FBook = ReadBiffGlobals(FStream, FFileName);
        return *FBook;
    }

    QString FFileName;
    QByteArray FStream;
    std::optional<TBiffWorkbook> FBook;
};

}  // namespace

std::unique_ptr<TWorkbookReader> CreateBiff8Reader(const QString& AFileName)
{
    return std::make_unique<TBiff8Reader>(TCompoundFile(AFileName), AFileName);
}

std::unique_ptr<TWorkbookReader> CreateBiff8Reader(const QByteArray& AData, const QString& AFileName)
{
    return std::make_unique<TBiff8Reader>(TCompoundFile(AData, AFileName), AFileName);
}
