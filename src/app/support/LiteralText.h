#pragma once

#include <QMessageBox>
#include <QString>

// Texts from the data, file names and what the user typed are shown as they are: never as
// rich text, never with "&" taken as a shortcut marker. Labels showing them take
// Qt::PlainText; the places below have no such switch and take the text in a form of their
// own.

// Buttons, menu items and tabs: each "&" doubled, so that it shows and marks no shortcut.
QString MnemonicLiteral(const QString& AText);
// Tool tips, which Qt shows as rich text whenever the text looks like it: such a text is
// escaped into rich text that shows it as it is, on one line as a plain tip would.
QString ToolTipLiteral(const QString& AText);
// The window caption, where "[*]" stands for the modified mark: each one doubled.
QString WindowTitleLiteral(const QString& AText);

// A modal message box whose text is shown as it is.
void ShowLiteralMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                        QMessageBox::StandardButtons AButtons = QMessageBox::Ok);
// The same for a message that names a file the user may have to find: its text can be
// selected, so that the path can be copied into a file manager or a viewer.
void ShowFileMessage(QWidget* AParent, QMessageBox::Icon AIcon, const QString& ATitle, const QString& AText,
                     QMessageBox::StandardButtons AButtons = QMessageBox::Ok);
