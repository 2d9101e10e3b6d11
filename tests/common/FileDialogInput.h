#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

// Answers a file dialog with AFileName as a user types it, and accepts it.
inline void ChooseFile(QFileDialog& ADialog, const QString& AFileName)
{
    // The file the dialog chose last time may still be selected in its list, and a name typed
    // without the focus in the name edit would not replace it.
    ADialog.selectFile(AFileName);
    // Typed as the user would: the dialog keeps its name edit as it is while it has the focus.
    ADialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(AFileName);
    // QFileDialog checks the name in its own accept().
    static_cast<QDialog&>(ADialog).accept();
}
