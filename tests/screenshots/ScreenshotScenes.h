#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

class QWidget;

// The states of the program that the pictures show, in the order a user meets them, each
// written as FOLDER/<number>-<name>.png from the whole X screen (dialogs and pop-ups
// included). Each scene is a member function; they are grouped into files by what they show.
class TScreenshotScenes {
public:
    TScreenshotScenes(QString AFolder, QString AExample);

    // Shows the start window, opens the example as the command line does and walks through
    // the program; answers whether every source came up with its data.
    bool Run();
    // Only the window as it opens on its screen; answers whether the example came up.
    bool RunWindowOnItsScreen();

private:
    // ---- Pictures and dialogs (ScreenshotScenes.cpp) ----
    // Closes the forms and reports the failures noted; true when there were none.
    bool Finish();
    void Snap(const QString& AName);
    // Runs AAction; every modal dialog that shows meanwhile goes to AAnswer, which pictures
    // it and acts on it as a user would; a dialog still open afterwards is confirmed.
    void AnswerDialogsOf(const std::function<void()>& AAction, const std::function<void(QWidget*)>& AAnswer);
    // Runs AAction; every modal dialog that shows meanwhile is pictured as AName and confirmed.
    void SnapDialogsOf(const QString& AName, const std::function<void()>& AAction);
    // Notes a failure of the run when ACondition does not hold.
    bool Check(bool ACondition, const QString& AFailure);
    // True when the window shows a source of that name with rows.
    bool ShowsSource(const QString& AFileName) const;
    // The Full Pivot Table's column headed AHeader; -1, noted as a failure, when there is none.
    int PivotColumnOf(const QString& AHeader);

    // ---- Opening sources (OpeningScenes.cpp) ----
    void SnapStart();
    // The example named on the command line, opened at the first activation; the Options
    // dialog pictured as it opens, then answered with the money column chosen.
    bool SnapCommandLineOpen();
    // The Options dialog as a load shows it, pictured as it opens and once "Amount" is
    // chosen as the money column; APrefix starts the pictures' names.
    void AnswerLoadOptions(QWidget* ADialog, const QString& APrefix);
    // The Options action, opening on the tab the rates tip points to, and the other tabs.
    void SnapOptionsTabs();
    // The open source saved as a project through Save As, then opened through Open.
    void SnapProject();
    // The example workbook opened through Open: the sheet range dialog, then Options.
    void SnapWorkbook();
    // The example database through "Connect to database".
    void SnapDatabase();

    // ---- The analysis views (AnalysisScenes.cpp) ----
    // The hover panel over a pivot cell, then the guidance tips of the third and the sixth
    // cell selection.
    void SnapHints();
    // A column selected by its header, a cell selected, then the cell applied as a filter.
    void SnapSelectionAndFilter();
    // The pop-up menu of a Full Pivot Table cell, opened by a right click on it.
    void SnapGridMenu();
    // The menus opened from the keyboard.
    void SnapKeyboardMenu();
    void SnapDataView();
    // The Fast Pivot Table of a column in both layouts.
    void SnapFastPivot();

    // ---- Window sizes (LayoutScenes.cpp) ----
    // Filters and a candidate in windows 1024, 540 and 400 pixels wide; the candidate applied
    // by its button in the smallest.
    void SnapNarrowWindows();

    // ---- Chart and periods (ChartScenes.cpp) ----
    void SnapChartStyles();
    void SnapPeriodDialogs();

    // ---- Texts from the data (TextScenes.cpp) ----
    // A register whose column and values hold "&" and markup: a value offered as a filter,
    // the hover panel and the filter button's tool tip.
    void SnapTextsFromTheData();

    // ---- The chart after reports and in small windows (ChartSizeScenes.cpp) ----
    // A column's histogram before and after each report.
    void SnapChartAfterReports();
    // The chart's styles in a window 800 pixels wide, then the smallest window.
    void SnapChartInSmallWindows();

    // ---- Reports (ReportScenes.cpp) ----
    // Each report's closing message when no program opens its file.
    void SnapReportsWithoutAProgram();

    // ---- The program in each of its languages (LanguageScenes.cpp) ----
    // A project of the example with its roles kept under the text table's words, for the
    // columns the scenes use; AName names its file.
    QString WriteExampleProject(const QString& AName);
    // The program started anew in ALanguage over the whole screen, with the example opened
    // through a project; false, noted, when it did not open.
    bool OpenExampleIn(const QString& ALanguage);
    // The info panel of a selected value, once the program has started in each language.
    void SnapInfoPanelsInEveryLanguage();
    // The longest texts, whole: in German the period column, the info panel, the pie's legend
    // and the compared periods' names in a window 800 by 600; the rates grid of the Options
    // dialog in Russian and in Spanish.
    void SnapLongestTexts();

    // ---- The window on its screen (WindowScenes.cpp) ----
    // The window as it opens at a first start, and with a size kept from a larger screen.
    void SnapWindowOnItsScreen();

    QString FFolder;
    QString FExample;
    int FNumber = 0;
    QStringList FFailures;
    // Where the project of the walk is saved.
    QTemporaryDir FProjectFolder;
};
