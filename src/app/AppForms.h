#pragma once

#include <QStringList>

class TForm1;
class TfmAbout;
class TfmComparePeriods;
class TfmDBConnection;
class TfmDataError;
class TfmExcel;
class TfmPeriods;
class TfmTimeMoney;

// The program's forms, one of each, made once in this order and living until the end: the
// main window first, then every dialog, parented to it.
extern TForm1* Form1;
extern TfmTimeMoney* fmTimeMoney;
extern TfmAbout* fmAbout;
extern TfmDataError* fmDataError;
extern TfmComparePeriods* fmComparePeriods;
extern TfmPeriods* fmPeriods;
extern TfmDBConnection* fmDBConnection;
extern TfmExcel* fmExcel;

// The application's name, its default font, and dialogs that fit their screen.
void InitializeApplication();

// Makes the forms; ASource is opened at the main window's first activation (may be empty).
void CreateForms(const QString& ASource);
// Destroys the main window with its dialogs (the main window writes the preferences).
void DestroyForms();
