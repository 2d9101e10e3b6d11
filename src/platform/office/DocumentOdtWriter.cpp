/*
 * Saves a report document to a file through Qt's OpenDocument writer and checks the file after the
 * write, after the flush and after closing. The first problem found is raised as OfficeError.
 */
#include "DocumentOdtWriter.h"

#include "OfficeError.h"
#include "ReportDocument.h"

#include <QFile>
#include <QTextDocumentWriter>

void WriteOdt(const ReportDocument& ADocument, const QString& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        RaiseOfficeError(file.errorString());
    QTextDocumentWriter writer(&file, "odf");
    const bool written = writer.write(&ADocument.Document());
    // The writer answers for the document; a full disk shows only on the file.
    if (file.error() != QFileDevice::NoError || !file.flush())
        RaiseOfficeError(file.errorString());
    // This check comes after the file checks, so a file error's own text is reported first.
    if (!written)
        RaiseOfficeError(QStringLiteral("the document cannot be written as OpenDocument text"));
    file.close();
    if (file.error() != QFileDevice::NoError)
        RaiseOfficeError(file.errorString());
}
