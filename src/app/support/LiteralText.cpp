/*
 * Turns texts from data and users into forms that Qt shows literally in shortcuts, tool tips and
 * window titles, and shows such texts in modal message boxes forced to plain text. Both public
 * boxes go through one helper, and they differ only in whether the user can select the text with
 * the mouse.
 */
#include "LiteralText.h"

#include <QTextDocument>

QString MnemonicLiteral(const QString& AText)
{
    return QString(AText).replace(u'&', QStringLiteral("&&"));
}

QString ToolTipLiteral(const QString& AText)
{
    if (!Qt::mightBeRichText(AText))
        return AText;
    // For example, "a<b" becomes "a&lt;b" inside the paragraph, and white-space:pre keeps its
    // spaces and line breaks and does not wrap.
    return QStringLiteral("<p style='white-space:pre'>") + AText.toHtmlEscaped() + QStringLiteral("</p>");
}

QString WindowTitleLiteral(const QString& AText)
{
    return QString(AText).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

namespace {

void ShowMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                 QMessageBox::StandardButtons AButtons, Qt::TextInteractionFlags AInteraction)
{
    QMessageBox box(AIcon, ATitle, AText, AButtons, AParent);
    box.setTextFormat(Qt::PlainText);
    if (AInteraction != Qt::NoTextInteraction)
        box.setTextInteractionFlags(AInteraction);
    box.exec();
}

}  // namespace

void ShowLiteralMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                        QMessageBox::StandardButtons AButtons)
{
    ShowMessage(AParent, AIcon, ATitle, AText, AButtons, Qt::NoTextInteraction);
}

void ShowFileMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                     QMessageBox::StandardButtons AButtons)
{
    ShowMessage(AParent, AIcon, ATitle, AText, AButtons, Qt::TextSelectableByMouse);
}
