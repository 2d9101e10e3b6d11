#include "ErrorBox.h"

#include "ErrorMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

void ShowErrorBox(const std::exception& AError)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    QMessageBox::critical(parent, QApplication::applicationName(), UserErrorMessage(AError));
}
