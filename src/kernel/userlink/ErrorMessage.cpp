#include "ErrorMessage.h"

#include "DelimitedText.h"
#include "FileNameText.h"
#include "Workbook.h"
#include "pvConstants.h"

namespace {

const QString& WorkbookSentence(TWorkbookFault AFault)
{
    switch (AFault) {
    case TWorkbookFault::Damaged:
        return SWorkbookDamaged;
    case TWorkbookFault::NotAWorkbook:
        return SNotAWorkbook;
    case TWorkbookFault::NotSupported:
        return SWorkbookNotSupported;
    case TWorkbookFault::PasswordProtected:
        return SWorkbookPasswordProtected;
    case TWorkbookFault::TooLarge:
        return SWorkbookTooLarge;
    case TWorkbookFault::Unreadable:
        break;
    }
    return SFileCannotBeRead;
}

QString WithDetails(const QString& ASentence, const QString& AFileName, const QString& ADetail)
{
    return ASentence.arg(FileNameForMessage(AFileName)) + u'\n' + SDetails + u' ' + ADetail;
}

}  // namespace

QString UserErrorMessage(const std::exception& AError)
{
    if (const auto* workbook = dynamic_cast<const WorkbookError*>(&AError))
        return WithDetails(WorkbookSentence(workbook->Fault()), workbook->FileName(), workbook->Problem());
    if (const auto* text = dynamic_cast<const TextFileError*>(&AError))
        return WithDetails(text->Opening() ? SFileCannotBeOpenedNamed : SFileCannotBeRead, text->FileName(),
                           text->Reason());
    return QString::fromUtf8(AError.what());
}
