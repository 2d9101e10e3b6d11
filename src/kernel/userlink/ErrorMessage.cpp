/*
 * Turns an exception into the sentence the user reads. An error that is not a FileError reads as
 * its own what() text. A path that is not a regular file, and a file over the size limit, each get
 * a sentence of their own. Any other file error gets a sentence chosen by its concrete type,
 * followed by a line with Details and the problem text.
 */
#include "ErrorMessage.h"

#include "DelimitedText.h"
#include "FileChecks.h"
#include "FileNameText.h"
#include "IniFile.h"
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
    // Unreadable falls through, together with any value not listed, to the generic cannot-be-read
    // sentence.
    case TWorkbookFault::Unreadable:
        break;
    }
    return SFileCannotBeRead;
}

const QString& PathKindSentence(TPathKind AKind)
{
    switch (AKind) {
    case TPathKind::Folder:
        return SPathIsAFolder;
    case TPathKind::NamedPipe:
        return SPathIsANamedPipe;
    case TPathKind::Device:
        return SPathIsADevice;
    // These kinds have no sentence of their own and take the general not-a-regular-file sentence.
    case TPathKind::Missing:
    case TPathKind::RegularFile:
    case TPathKind::Other:
        break;
    }
    return SPathIsNotARegularFile;
}

// The sentence that says what failed.
const QString& FileSentence(const FileError& AError)
{
    // A workbook error is checked first. A text-file error counts only when opening failed, and an
    // ini error only when writing failed; everything else reads as a file that cannot be read.
    if (const auto* workbook = dynamic_cast<const WorkbookError*>(&AError))
        return WorkbookSentence(workbook->Fault());
    if (const auto* text = dynamic_cast<const TextFileError*>(&AError); text && text->Opening())
        return SFileCannotBeOpenedNamed;
    if (const auto* ini = dynamic_cast<const IniFileError*>(&AError); ini && ini->Writing())
        return SFileCannotBeWritten;
    return SFileCannotBeRead;
}

}  // namespace

QString UserErrorMessage(const std::exception& AError)
{
    const auto* file = dynamic_cast<const FileError*>(&AError);
    if (!file)
        return QString::fromUtf8(AError.what());
    // Sentences of their own, which say all there is to say.
    if (const auto* kind = dynamic_cast<const NotARegularFileError*>(file))
        return PathKindSentence(kind->Kind()).arg(FileNameForMessage(file->FileName()));
    if (const auto* size = dynamic_cast<const FileTooLargeError*>(file))
        return SFileTooLarge.arg(FileNameForMessage(file->FileName()), QString::number(size->LimitBytes() >> 20));
    return FileSentence(*file).arg(FileNameForMessage(file->FileName())) + u'\n' + SDetails + u' ' + file->Problem();
}
