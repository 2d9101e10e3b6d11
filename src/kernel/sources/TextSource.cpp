#include "Finance.h"

#include "DelimitedText.h"
#include "KernelUserLink.h"
#include "TextFileDecoding.h"

#include <QFileInfo>
#include <QLocale>

bool TFinance::LoadFromFile(const QString& AFileName, QObject* AForm)
{
    FHideFileCanBeOpenedMsg = false;
    const QString name = QFileInfo(AFileName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : name.mid(dot).toLower();
    const bool isText = extension == QLatin1String(".csv") || extension == QLatin1String(".txt");
    const bool read = isText ? LoadFromTextFile(AFileName, u';', u'"') : LoadFromExcelFile(AFileName, AForm);
    if (read) {
        const bool built = LoadFromArray(AForm, true);
        FFileName = AFileName;
        return built;
    }
    if (!FHideFileCanBeOpenedMsg)
        UserLink().ShowFileCannotBeOpened();
    return false;
}

bool TFinance::LoadFromTextFile(const QString& AFileName, QChar ADelimiter, QChar AQuote)
{
    ReadDelimitedTextFile(AFileName, ADelimiter, AQuote, LegacyCodePage(QLocale::system()), InitialData);
    return true;
}
