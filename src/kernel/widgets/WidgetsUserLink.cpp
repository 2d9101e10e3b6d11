#include "WidgetsUserLink.h"

#include "fDataError.h"
#include "pvConstants.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>

// The cursor shows the work of a form; without one there is nothing to show it on.
void TWidgetsUserLink::BeginBusy(QObject* AForm)
{
    if (AForm)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void TWidgetsUserLink::EndBusy(QObject* AForm)
{
    if (AForm)
        QGuiApplication::restoreOverrideCursor();
}

void TWidgetsUserLink::ShowFileCannotBeOpened(const QString& AReason)
{
    QMessageBox box(QMessageBox::Information, QGuiApplication::applicationDisplayName(), SFileCannotBeOpened,
                    QMessageBox::Ok | QMessageBox::Cancel, FDataError.parentWidget());
    box.setInformativeText(AReason);
    // The reason may name a sheet of the file: every text of the box shows as it is (the
    // box's own text format does not reach its informative text).
    for (QLabel* label : box.findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    box.exec();
}

TDataErrorResult TWidgetsUserLink::AskDataError(const QString& AMessage, const QString& ARow,
                                                const QString& AColumn)
{
    FDataError.lbMessage()->setText(AMessage);
    FDataError.lbColumn()->setText(AColumn);
    FDataError.lbRow()->setText(ARow);
    FDataError.exec();
    return FDataError.Result();
}
