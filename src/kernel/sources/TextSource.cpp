#include "Finance.h"

#include "DelimitedText.h"
#include "FileChecks.h"
#include "KernelUserLink.h"
#include "LoadRefusal.h"
#include "TextFileDecoding.h"
#include "pvConstants.h"

#include <QFileInfo>
#include <QLocale>

#include <new>

bool TFinance::LoadFromFile(const QString& AFileName, QObject* AForm)
{
    FHideFileCanBeOpenedMsg = false;
    // No reader opens a named pipe, a device or a folder: each would wait or read forever.
    RequireRegularFile(AFileName);
    const QString name = QFileInfo(AFileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
    const bool isText = extension == QLatin1String(".csv") || extension == QLatin1String(".txt");
    // A file that holds no table, or more than the program reads, is refused with the reason;
    // so is one that needs more memory than there is. Only a load the user cancels is silent.
    QString reason;
    try {
        const bool read = isText ? LoadFromTextFile(AFileName, u';', u'"') : LoadFromExcelFile(AFileName, AForm);
        if (read) {
            const bool built = LoadFromArray(AForm, true);
            FFileName = AFileName;
            return built;
        }
    } catch (const TLoadRefusal& refusal) {
        reason = refusal.Reason();
        Clear(true);
    } catch (const std::bad_alloc&) {
        reason = NotEnoughMemoryReason();
        Clear(true);
    }
    if (!FHideFileCanBeOpenedMsg)
        UserLink().ShowFileCannotBeOpened(reason);
    return false;
}

bool TFinance::LoadFromTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote)
{
    // Binary data (a picture, a program, a workbook under a text file's name) may well split
    // into lines and fields: it is refused before it makes a table of garbage.
    if (StartsWithBinaryData(AFileName))
        throw TLoadRefusal(SNotATextFile);
    ReadDelimitedTextFile(AFileName, ADelimiter, AQuote, LegacyCodePage(QLocale::system()), Format(), InitialData);
    if (InitialData.RowCount() == 0)
        throw TLoadRefusal(SEmptyFile);
    if (InitialData.Width() == 0)
        throw TLoadRefusal(SNoColumns);
    if (InitialData.RowCount() == 1)
        throw TLoadRefusal(SHeaderLineOnly);
    return true;
}
