/*
 * Builds a rich-text document through one cursor that moves past whatever is inserted, so text and
 * pictures land in the order of the calls.
 */
#include "ReportDocument.h"

#include "OfficeError.h"

#include <QRegularExpression>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

ReportDocument::ReportDocument() : FDocument(std::make_unique<QTextDocument>())
{
    FSelection = QTextCursor(FDocument.get());
}

ReportDocument::~ReportDocument() = default;

void ReportDocument::TypeText(const QString& AText)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList paragraphs = AText.split(lineEnd);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // Each line after the first starts a new paragraph, so "a\r\nb" gives two paragraphs and
        // "a\n" ends in an empty one.
        if (i > 0)
            FSelection.insertBlock();
        FSelection.insertText(paragraphs[i]);
    }
}

void ReportDocument::PastePicture(const QImage& APicture)
{
    if (APicture.isNull())
        RaiseOfficeError(QStringLiteral("The picture to paste into the document is empty."));
    const QString name = QStringLiteral("picture%1.png").arg(++FPictureCount);
    FDocument->addResource(QTextDocument::ImageResource, QUrl(name), APicture);
    QTextImageFormat format;
    format.setName(name);
    if (APicture.width() > PageTextWidth) {
        format.setWidth(PageTextWidth);
        // The aspect ratio is kept: a 1248×600 picture shows at 624×300.
        format.setHeight(qreal(APicture.height()) * PageTextWidth / APicture.width());
    }
    FSelection.insertImage(format);
}
