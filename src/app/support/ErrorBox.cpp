#include "ErrorBox.h"

#include "ErrorMessage.h"
#include "LiteralText.h"

#include <QApplication>
#include <QWidget>

void ShowErrorBox(const std::exception& AError)
{
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // The message names files and queries as they are.
    ShowLiteralMessage(parent, QMessageBox::Critical, QApplication::applicationName(), UserErrorMessage(AError));
}
