#pragma once

class QFileDialog;

// Makes the file dialog open, the first time it shows, wide enough for every column of its
// file list (name, size, type, date) and tall enough for a good many files, within its
// screen.
void OpenWithWholeColumns(QFileDialog& ADialog);
