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
    return QStringLiteral("<p style='white-space:pre'>") + AText.toHtmlEscaped() + QStringLiteral("</p>");
}

QString WindowTitleLiteral(const QString& AText)
{
    return QString(AText).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

void ShowLiteralMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                        QMessageBox::StandardButtons AButtons)
{
    QMessageBox box(AIcon, ATitle, AText, AButtons, AParent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
