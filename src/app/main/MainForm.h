#pragma once

#include "FilterButton.h"
#include "KernelTypes.h"
#include "ReportPublisher.h"
#include "SelectedObject.h"

#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

class QAbstractItemView;
class QAction;
class QChart;
class QChartView;
class IniFile;
class QFileDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QPixmap;
class QTableView;
class QTableWidget;
class PivotGridModel;
class ReportDocument;
class QToolButton;
class TCluster;
class TFinance;
class TParameter;
class TPivotChart;

namespace Ui {
class TForm1;
}

// One entry of the recent documents: a file path or a connection string, and for a database
// entry the index of its SQL text in FRecentSQLs (-1 for a file).
struct TRecentDocument {
    QString Text;
    int SqlIndex = -1;
};

// The most recent documents the window keeps, in its menu and in the preferences.
constexpr int MaxRecentDocuments = 25;

enum TSelectedType { stNone, stParameter, stCluster };

// The main window. Its members carry the system's own names; the code is split into one file
// per view (MainForm.cpp holds the window's lifecycle, the others are named after their view).
// The state below is shared by every view, so it is public: the views and the tests read it.
class TForm1 : public QMainWindow {
    Q_OBJECT

public:
    explicit TForm1(QWidget* AParent = nullptr);
    ~TForm1() override;

    // The source to open at the first activation (the first command-line argument).
    void SetCommandLineSource(const QString& ASource);

    // ---- State shared by the views ----
    QString FADOString;
    TBarType FBarType = btAuto;
    QList<float> FDetailsWidths;
    TChartStyle FDiagramClusterType = csLine;
    TChartStyle FDiagramParameterType = csPie;
    int FHintCounter = 0;
    std::vector<QLabel*> FHintRateNames;
    std::vector<QLabel*> FHintRateValues;
    QPoint FHintPos{-1, -1};
    TRateType FRateType = rtSum;
    bool FIsFirstActivate = true;
    // True while the program sets the pivot grid's column widths (a fill, a project's
    // widths): only a width the user gives a column is a change to save.
    bool FAllowColumnResizeForSaveEnabled = false;
    bool FIsDoNotOnSelectCell = false;
    std::vector<int> FInvisibleMarks;
    int FFilterClickedTag = -1;
    std::vector<TFilterButton*> FFilterSpeedButtons;
    std::unique_ptr<TFinance> FFin;
    QString FFileName;
    TCluster* FFilterCandidate = nullptr;
    std::vector<TRecentDocument> FRecentDocuments;
    QStringList FRecentSQLs;
    TCluster* FSelectedCell = nullptr;
    TSelectedObject FSelectedObject;
    QString FSQL;
    bool FIsFileOrDBOpened = false;

    bool IsFileOrDBOpened() const { return FIsFileOrDBOpened; }
    TChartStyle ChartStyle() const { return GetChartStyle(); }

    // ---- Window lifecycle (MainForm.cpp) ----
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void FormResize();
    bool QuerySaveChanges();
    void DisableAll();
    void EnableAll();
    void UpdateActionsEnabled();
    void TranslateAll();
    // The texts the window shows from its code rather than from its widgets.
    static QStringList TextsInCode();
    void InstallMinimizeHook();
    void RemoveMinimizeHook();
    void acExitExecute();
    void acHelpExecute();
    void acAboutExecute();
    // Every action of the action list, in the form's order.
    std::vector<QAction*> acList() const;
    // Before the kernel that the views show is rebuilt or replaced: every model lets go of
    // the kernel's objects (see KernelAboutToChange).
    void DetachViews();
    // Binds a kernel's two events to the Options dialog and the sheet range dialog.
    void BindKernelEvents(TFinance& AKernel);

    // ---- Options (Options.cpp) ----
    void acOptionsExecute();

    // ---- Opening and saving (OpenData.cpp, OpenSave.cpp, RecentDocuments.cpp) ----
    void OpenData(const QString& ASource, const QString& ASQL);
    void acOpenExecute();
    void acDBConnectExecute();
    void sgAnalysisDragDrop(const QStringList& AFileNames);
    void miRecentDocumentsClick(QAction* AItem);
    void AddRecentDocument(const QString& ASource, const QString& ASQL);
    void RebuildRecentMenu();
    void acSaveExecute();
    void acSaveAsExecute();
    void SaveProject();
    void acReloadExecute();
    void ReloadData();
    // The open source as the window names it to the user: a data file's or a project's path
    // as it stands, a database opened by itself by its connection string without a password.
    QString SourceForDisplay() const;
    // A database source opened by its connection string, not through a project.
    bool IsDatabaseByItself() const;
    // Where Save As starts: the folder of the source, or for a database opened by itself,
    // which has none, the folder the Open dialog showed last, else the user's documents.
    QString SaveFolder() const;
    // The open and save dialogs, made once and reused.
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;
    // Whether the user has seen the Open dialog, which starts in the examples otherwise.
    bool FOpenDialogShown = false;

    // ---- Preferences (Preferences.cpp) ----
    void LoadSettings();
    void SaveSettings();

    // ---- Full Pivot Table (PivotGrid.cpp) ----
    void FillGrid();
    void sgAnalysisApplyStyleLookup(QAbstractItemView* AGrid);
    void sgAnalysisSelectCell(int ACol, int ARow);
    void sgAnalysisHeaderClick(int AColumn);
    void sgAnalysisColumnMoved(int AFromIndex, int AToIndex);
    void ColumnResized();
    void sgAnalysisDblClick();
    void SelectCurrentCell();
    void SelectParameterColumn(int AIndex);
    TSelectedType SelectedType() const;
    TCluster* SelectedCluster() const;
    void acHideColumnExecute();

    // ---- Filter bar and search box (FilterBar.cpp) ----
    void FillFilters();
    TFilterButton* AddFilterButton();
    void spFilterClick(QToolButton* AButton);
    bool SetFilterCandidate(TCluster* ACluster);
    int FilterButtonCount() const;
    void acAddFilterExecute();
    void edSearchKeyDown(int AKey);

    // ---- Data view and refresh (DataView.cpp) ----
    void FillDetails();
    void TabControl1Change();
    void RefreshAll();

    // ---- Fast Pivot Table (FastPivot.cpp) ----
    void FillFastMenu();
    void miFastPivotClick(QAction* AItem);
    void FillFastPivot();
    void acChangeColumsRowsExecute();
    void acClearValuesExecute();

    // ---- Info panel (InfoPanel.cpp) ----
    void FillInfo(TCluster* ACluster);
    void scRateResize();
    // The info panel's width as the user left it or its texts widened it: a report, which
    // shows other selections meanwhile, gives it back (Preferences.cpp).
    int PropertiesWidth() const { return FPropertiesWidth; }
    void SetPropertiesWidth(int AWidth);

    // ---- Chart (Chart.cpp) ----
    void DrawChart(TCluster* ACluster);
    void RedrawChart();
    TChartStyle GetChartStyle() const;
    void SetChartStyle(TChartStyle AValue);
    void SyncActionChecks();
    void acChartLineExecute();
    void acChartCompareLinesExecute();
    void acChartPieExecute();
    void acChartCompareHistogramExecute();
    void acBarTypeExecute(TBarType ABarType);
    void acRateTypeExecute(TRateType ARateType);
    void acHideLegendExecute();
    void acWholeStatExecute();
    QChartView* Chart() const { return FChart; }
    // The chart's series, marks, legend and axes.
    TPivotChart& PivotChart() const { return *FPivotChart; }
    // The cluster the chart was last drawn for.
    TCluster* ChartCluster() const { return FChartCluster; }

    // ---- Periods (Periods.cpp) ----
    void acCompareExecute();
    void acCompareCurDayYesterdayExecute();
    void acCompareCurWeekSameLastWeekExecute();
    void acCompareCurMonthSameLastMonthExecute();
    void acCompareCurYearSameLastYearExecute();
    void DoComparePeriods(TBarType ABarType);
    void acCustomizePeriodExecute();

    // ---- Hover panel and guidance hints (Hints.cpp) ----
    void sgAnalysisMouseMove(const QPoint& APos);
    void sgAnalysisMouseLeave();
    void Timer1Timer();
    void ShowNextHint();
    void SpeedButton1Click();
    void sgInfoMouseMove(const QPoint& APos);

    // ---- Clipboard (Clipboard.cpp) ----
    QTableView* ActiveGrid() const;
    void CopyGridToClipboard(QTableView* AGrid);
    // The text that "Copy grid" puts on the clipboard for a grid; the reports paste the same.
    static QString GridText(const QTableView& AGrid);
    // The grid's columns that GridText holds: the shown ones, in the order the user sees them.
    static std::vector<int> ShownColumns(const QTableView& AGrid);
    // The chart as "Copy chart" puts it on the clipboard, with what was drawn last laid out.
    QPixmap ChartPicture() const;
    void CopyDataToClipboard();
    void acCopyCellExecute();
    void acCopyGridExecute();
    void acCopyPropertiesExecute();
    void acCopyChartExecute();

    // ---- Reports (ExcelReport.cpp, WordReport.cpp, Reports.cpp) ----
    void acReportInExcelExecute();
    void acReportInWordExecute();
    // The folder the reports are written into; an empty text is a folder of the user's
    // temporary folder that only the user can enter.
    void SetReportFolder(const QString& AFolder);

signals:
    // Emitted before the kernel that the views show is rebuilt or replaced. Every model over
    // the kernel resets itself to show nothing until its view is filled again, so that no
    // view reads a cluster or a row that is about to go away.
    void KernelAboutToChange();

protected:
    void changeEvent(QEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // Signal connections of each view, made once by the constructor.
    void ConnectActions();
    void CreatePopupMenus();
    void SetupPivotGrid();
    void SetupFilterBar();
    void SetupDataView();
    void SetupFastPivot();
    void SetupInfoPanel();
    void SetupChart();
    void SetupHints();
    void SetupDragAndDrop();
    void SetupKeyboard();
    void RunFirstActivation();
    static constexpr int LeastWindowSide = 400;
    void KeepLeastSize();

public:
    std::unique_ptr<Ui::TForm1> FUi;
    QTimer Timer1;
    QMenu* pmGrid = nullptr;
    QMenu* pmHeader = nullptr;
    QMenu* pmData = nullptr;
    QMenu* pmFastPivot = nullptr;
    QMenu* pmProperties = nullptr;
    QMenu* pmColumns = nullptr;
    QMenu* pmChart = nullptr;

private:
    QChartView* FChart = nullptr;
    QString FCommandLineSource;
    bool FFirstActivationRunning = false;
    // What the start could not do as asked (preferences or a language file it could not
    // read), told once the window shows.
    QStringList FStartMessages;

    // Private members of each view, in the order of the views above.

    // Opening and saving.
    void SetupOpenSave();
    // The names of the file types in the Open and Save dialogs, in the user's language.
    void SetFileTypes(const QString& AProjectType);
    bool LoadFromDatabase(TFinance& AKernel, const QString& AConnectionString, const QString& ASQL,
                          const IniFile* AProject);
    void ShowOpenedSource(const QString& ASource, const QString& ASQL, const IniFile* AProject);
    void ApplyProjectColumnWidths(const IniFile& AProject);
    void WriteProjectColumns(IniFile& AProject) const;
    bool HandleFileDrop(QEvent* AEvent);
    // The file that SaveProject writes: the save dialog's choice, the open project or the
    // temporary project of "Update data".
    QString FSaveFileName;

    // Preferences.
    // The info panel's width and the lower panel's height as the user left them; kept apart
    // from the widgets because a hidden chart lets the info panel fill the whole width.
    int FPropertiesWidth = -1;
    int FPanelHeight = -1;
    // Widens the info panel to AWidth when it is narrower, as a drag would have widened it.
    void WidenPropertiesTo(int AWidth);
    // The preferences were refused at start (a file far larger than the program writes, or
    // no regular file): the user's file is left as it is, also at exit.
    bool FPreferencesRefused = false;
    // Set once the lower panel has been painted: its stored height has then been given.
    bool FPanelsShown = false;
    // The stored lower panel height within what the window can give it now.
    int RestoredPanelHeight() const;

    // Full Pivot Table.
    // The grid's model, a Qt child of the window.
    PivotGridModel* FPivotModel = nullptr;
    // The grid's column widths under their header texts, taken before each fill and before
    // the kernel changes: a fill gives a column back the width it had under the same header.
    QList<QPair<QString, int>> FPivotWidths;
    // The grid's current cell (column, row) when a mouse button last went down on it.
    QPoint FCellBeforePress{-1, -1};
    void RememberPivotWidths();
    // The width each column needs to show its header and its texts whole, measured by each
    // fill (PivotGridWidths.cpp); no width the program gives a column is less. A width the user
    // gives a column (by its header text, as FPivotWidths) is the user's choice and stays.
    std::vector<int> FPivotTextWidths;
    QStringList FUserPivotWidths;
    // Where the measuring of a fill goes on, while the window is idle, through the rows of the
    // columns that show more than a fill measures at once.
    struct TPivotMeasure {
        int Column = 0;
        int Row = 0;
    } FPivotMeasure;
    QTimer FPivotMeasureTimer;
    void MeasurePivotTexts();
    void ContinuePivotMeasure();
    // Widens FPivotTextWidths of a column to its longest text among rows AFirst to AEnd - 1.
    void MeasurePivotRows(int AColumn, int AFirst, int AEnd);
    // AWidth for a column, widened to its texts unless the user gave the column its width.
    int PivotColumnWidth(int AColumn, int AWidth) const;
    void NoteUserPivotWidth(int AColumn);
    void SelectPivotCell(int ACol, int ARow);
    // Shows column AIndex selected in the grid, with the grid's cursor in it, without a
    // selection event.
    void ShowColumnSelected(int AIndex);
    void sgAnalysisHeaderMoved(int AOldVisual, int ANewVisual);
    bool sgAnalysisViewportEvent(QEvent* AEvent);
    void sgAnalysisPressed(int ACol, int ARow);
    // The column a pop-up menu of the grid or of its header was last opened over: the column
    // that Hide column hides (-1 for none).
    int FPopupColumn = -1;

    // Filter bar and search box.
    // The filter that a button stands for once applied (its index in the kernel's Filters).
    static int ButtonTag(const QToolButton* AButton);
    bool edSearchEvent(QEvent* AEvent);
    // Places the buttons and the search box for the bar's width, in as many rows as needed.
    void ArrangeFilterBar();

    // Data view.
    class DataViewModel* FDataModel = nullptr;
    // Keeps the number column as wide as the row numbers it shows need.
    void SetNumberColumnWidth(int AWidth);
    // The rows of the Data view, the Fast Pivot Table and the info grid: no row header, each
    // row 21 pixels high.
    static void SetUpGridRows(QTableView* AGrid);

    // Fast Pivot Table.
    class FastPivotModel* FFastPivotModel = nullptr;

    // Info panel.
    // The width that shows every label of the info grid whole (rate or property names, not
    // the heading), in whichever place their column stands.
    int FInfoLabelsWidth = 0;
    // The same for the values.
    int FInfoValuesWidth = 0;

    // Chart.
    TPivotChart* FPivotChart = nullptr;
    TCluster* FChartCluster = nullptr;
    QString ChartTitle() const;
    void DrawClusterChart(TCluster* ACluster);
    void DrawParameterChart(TCluster* ACluster);
    // The column of the selection for the pie and the histogram, and its selection.
    void SelectChartColumn();
    // The rate after the kernel's money column may have changed: without one the chart
    // counts; a money column brings back the sum in place of a count that only the lack of
    // one (AMoneyBefore false) imposed.
    void FollowMoneyColumn(bool AMoneyBefore);

    // Periods.
    // Compares the last day, week, month or year of the data with the one before.
    void ComparePreset(TBarType APreset);

    // Hover panel and guidance hints.
    bool FCalloutCentred = true;
    // Fills the hover panel's lines for a cluster and sizes the panel to them.
    void BuildHintPanel(const TCluster& ACluster);
    // A new line of the hover panel: its name label and its value label.
    void AddHintLine();
    // Puts the hover panel under the cell (in viewport coordinates), beside the pointer.
    void PlaceHintPanel(const QRect& ACell, const QPoint& APointer);
    // Hides the hover panel and forgets its cell: the cell under the pointer changed.
    void ForgetHintCell();
    // Shows one of the guidance tips in the callout, at APos of AParent.
    void ShowCallout(const QString& AText, QWidget* AParent, const QPoint& APos);
    // Shows the tip of an opened source in the callout over the middle of the grid, wherever
    // the last tip stood (unless hints are off).
    void ShowCentredCallout(const QString& AText);
    void CentreCallout();

    // Clipboard.

    // Keyboard.
    void OpenMenuBar();
    void FocusSearch();
    void ShowNextTab(int AStep);
    // Ctrl+Tab and Ctrl+Shift+Tab move the focus out of a grid; true when the key did.
    bool LeaveGrid(const QKeyEvent& AKey);
    bool sgAnalysisKeyDown(const QKeyEvent& AKey);
    // Puts the window's controls into the keyboard's focus order, the filter buttons first.
    void OrderKeyboardFocus();

    // Reports.
    // Writes each report into a new file and opens it with the desktop's program for it.
    ReportPublisher FReportPublisher{OpenReport};
    static bool OpenReport(const QString& AFileName);
    // A new word-processor document: one empty paragraph, the selection in it.
    static std::unique_ptr<ReportDocument> StartWord();
    // What the user is told of a written report: AFinished, where the file is and, when no
    // program took it, that none is set up for its kind of file.
    static QString ReportOutcome(const PublishedReport& AReport, const QString& AFinished);
    void ShowReportOutcome(const PublishedReport& AReport, const QString& AFinished,
                           QMessageBox::StandardButtons AButtons);
};

// The sheet name the spreadsheet report gives a column: the text's first 30 characters, each
// of * / : ? [ \ ] replaced by "_".
QString MakeSheetName(const QString& AText);
// Types one line of the word-processor report: a line end, then the text.
void WordTypeLine(ReportDocument& ADocument, const QString& AText);
