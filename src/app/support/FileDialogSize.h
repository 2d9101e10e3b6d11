#pragma once

class QFileDialog;

// Makes the size, type and date columns of the file dialog's list as wide as their texts, and
// the dialog, in its first showing, wide enough for every column and tall enough for a good
// many files, within its screen.
void OpenWithWholeColumns(QFileDialog& ADialog);
