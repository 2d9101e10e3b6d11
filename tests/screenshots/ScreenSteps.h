#pragma once

#include <QString>

class QPushButton;
class QWidget;

// What a user does on the screen, done through the real widgets: the scenes are written with
// these steps.

// Columns of the English example that the scenes click.
inline const QString RegionColumn = QStringLiteral("Region");
inline const QString ManagerColumn = QStringLiteral("Manager");

// Fills the screen and takes the focus: there is no window manager under Xvfb to maximize or
// activate the window.
void ShowFullScreenSize(QWidget* AWindow);
// The button that confirms a dialog: its default button, else one reading "OK".
QPushButton* ConfirmButton(QWidget* ADialog);
// Lets the program run for a while, painting included.
void Wait(int AMilliseconds);

// The Full Pivot Table's column headed AHeader; -1 when no column is.
int PivotColumnHeaded(const QString& AHeader);
// A click on a cell of the Full Pivot Table.
void ClickPivotCell(int ARow, int AColumn);
// A click on a column header of the Full Pivot Table.
void ClickPivotHeader(int AColumn);
// A click on the main window's tab named by its page (tbFullPivot, tbData, tbFastPivot).
void ClickViewTab(const char* APage);

// The tab of ADialog's tab widget showing APage (by object name) brought to the front.
void ShowDialogTab(QWidget* ADialog, const char* APage);
// A file dialog answered with AFileName, typed into its name field, then accepted.
void AnswerFileDialog(QWidget* ADialog, const QString& AFileName);
