#include "MainForm.h"

#include "ui_MainForm.h"

#include "AppForms.h"
#include "ApplicationFolders.h"
#include "ChartLegend.h"
#include "ErrorBox.h"
#include "ErrorMessage.h"
#include "EventFilter.h"
#include "FileChecks.h"
#include "FormTexts.h"
#include "Finance.h"
#include "IniFile.h"
#include "LiteralText.h"
#include "PivotChart.h"
#include "ScreenFit.h"
#include "TranslateForm.h"
#include "DataSet.h"
#include "UrlOpener.h"
#include "ApplicationResources.h"
#include "fAbout.h"
#include "fExcel.h"
#include "fTimeMoney.h"
#include "pvConstants.h"

#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

TForm1::TForm1(QWidget* AParent) : QMainWindow(AParent), FUi(std::make_unique<Ui::TForm1>())
{
    FUi->setupUi(this);
    InitApplicationResources();
    setWindowIcon(QIcon(QStringLiteral(":/Icon")));
    // The Columns tab is part of the form but never shown.
    FUi->TabControl1->setTabVisible(FUi->TabControl1->indexOf(FUi->tbColumns), false);
    // The tabs keep their height; the info panel and the chart take what the window gains.
    FUi->Splitter1->setStretchFactor(0, 0);
    FUi->Splitter1->setStretchFactor(1, 1);
    FUi->Splitter1->setSizes({285, 164});
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setParent(this);
    Timer1.setInterval(1000);
    SetupChart();
    CreatePopupMenus();
    ConnectActions();
    SetupPivotGrid();
    SetupFilterBar();
    SetupDataView();
    SetupFastPivot();
    SetupInfoPanel();
    SetupHints();
    SetupOpenSave();
    SetupDragAndDrop();
    SetupKeyboard();
    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
    // The watches call into this window, which is no longer whole while its base class hides
    // and destroys the widgets they watch.
    qDeleteAll(findChildren<TEventWatcher*>());
}

std::vector<QAction*> TForm1::acList() const
{
    std::vector<QAction*> actions;
    for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (action->objectName().startsWith(QLatin1String("ac")))
            actions.push_back(action);
    return actions;
}

void TForm1::FormCreate()
{
    FHintCounter = 0;
    InstallMinimizeHook();
    FUi->spHideColumn->hide();
    FUi->pnHint->hide();
    FIsFileOrDBOpened = false;
    DisableAll();
    for (QToolButton* button :
         {FUi->spLine, FUi->spCompareLines, FUi->spPie, FUi->spHistogram})
        button->setText(QString());
    TranslationFileName = LanguageFileName(CurrentLanguage);
    FIsDoNotOnSelectCell = false;
    FIsFirstActivate = true;
    FSelectedObject = {};
    FSelectedCell = nullptr;
    FDiagramClusterType = csLine;
    FDiagramParameterType = csPie;
    FRateType = rtSum;
    Chart()->hide();
    FFilterClickedTag = -1;
    FFilterCandidate = nullptr;
    // The preferences place the window within its least size.
    KeepLeastSize();
    LoadSettings();
    if (CurrentLanguage != QLatin1String("English"))
        TranslateAll();
    FBarType = btAuto;
    SyncActionChecks();
    // Made after the translation, so that its All cluster bears the translated name.
    FFin = std::make_unique<TFinance>();
    OpenDialog1->setDirectory(ExamplesFolder(CurrentLanguage));
    KeepLeastSize();
    UpdateActionsEnabled();
}

void TForm1::changeEvent(QEvent* AEvent)
{
    QMainWindow::changeEvent(AEvent);
    // The first activation's work opens a source, which may show dialogs: it runs once the
    // activation has been delivered, not inside it.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && FIsFirstActivate)
        QTimer::singleShot(0, this, &TForm1::FormActivate);
}

void TForm1::FormActivate()
{
    // A dialog of the first open may re-activate the window while that open still runs.
    if (!FIsFirstActivate || FFirstActivationRunning)
        return;
    FFirstActivationRunning = true;
    // The source opened here may be unreadable: its error is shown like any other.
    RunGuarded([this] { RunFirstActivation(); });
    FFirstActivationRunning = false;
    FIsFirstActivate = false;
}

void TForm1::SetCommandLineSource(const QString& ASource)
{
    // A relative path names the file in the folder the program was started in. It is kept
    // whole: projects and the recent list outlive that folder, and a project resolves a
    // relative data file name against its own folder.
    FCommandLineSource = ASource.isEmpty() ? ASource : QFileInfo(ASource).absoluteFilePath();
}

void TForm1::RunFirstActivation()
{
    BindKernelEvents(*FFin);
    for (const QString& message : std::exchange(FStartMessages, {}))
        ShowLiteralMessage(this, QMessageBox::Warning, QApplication::applicationName(), message);
    if (!FCommandLineSource.isEmpty())
        OpenData(FCommandLineSource, QString());
    else if (OpenLastAutomatic && !FRecentDocuments.empty()) {
        const QList<QAction*> items = FUi->miRecentDocuments->actions();
        if (!items.isEmpty())
            miRecentDocumentsClick(items.first());
    }
}

void TForm1::closeEvent(QCloseEvent* AEvent)
{
    if (QuerySaveChanges())
        AEvent->accept();
    else
        AEvent->ignore();
}

bool TForm1::QuerySaveChanges()
{
    if (!FUi->acSave->isEnabled() || FFileName.isEmpty())
        return true;
    const auto answer = QMessageBox::question(this, windowTitle(), SConfirmSaveChanges,
                                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        // A save that fails shows its error and leaves Save enabled: the window stays open.
        RunGuarded([this] { acSaveExecute(); });
        return !FUi->acSave->isEnabled();
    }
    return answer != QMessageBox::Cancel;
}

void TForm1::acExitExecute()
{
    close();
}

void TForm1::FormDestroy()
{
    SaveSettings();
    RemoveMinimizeHook();
    // The views let go of the kernel before it goes.
    DetachViews();
    FFin.reset();
}

void TForm1::resizeEvent(QResizeEvent* AEvent)
{
    QMainWindow::resizeEvent(AEvent);
    FormResize();
}

void TForm1::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    // Shown, the window knows its screen and its frame.
    KeepLeastSize();
}

void TForm1::FormResize()
{
    KeepLeastSize();
}

// The window is at least 400 by 400, as far as its screen has room: on a small screen, or at a
// large scale, more would put its lower part out of reach.
void TForm1::KeepLeastSize()
{
    const QSize least = QSize(LeastWindowSide, LeastWindowSide).boundedTo(RoomOnScreen(*this));
    if (minimumSize() != least)
        setMinimumSize(least);
    if (width() < least.width())
        resize(least.width(), height());
    if (height() < least.height())
        resize(width(), least.height());
}

void TForm1::InstallMinimizeHook()
{
    qApp->installEventFilter(this);
}

void TForm1::RemoveMinimizeHook()
{
    qApp->removeEventFilter(this);
}

// The main window follows the program's other windows: minimizing a dialog minimizes the
// main window too, restoring it restores the main window. (Hiding the main window instead,
// as a Windows program can, would leave no task-bar entry to bring it back on Linux.)
bool TForm1::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::WindowStateChange && AWatched != this) {
        auto* window = qobject_cast<QWidget*>(AWatched);
        if (window && window->isWindow()) {
            if (window->isMinimized())
                showMinimized();
            else if (isMinimized())
                showNormal();
        }
    }
    return QMainWindow::eventFilter(AWatched, AEvent);
}

void TForm1::DisableAll()
{
    for (QAction* action : acList())
        action->setEnabled(false);
    // Exit too: a window without a source must still close from its menu.
    for (QAction* action :
         {FUi->acOptions, FUi->acOpen, FUi->acDBConnect, FUi->acHelp, FUi->acAbout, FUi->acExit})
        action->setEnabled(true);
    for (QToolButton* button : {FUi->spLine, FUi->spCompareLines, FUi->spPie, FUi->spHistogram})
        button->setEnabled(false);
}

void TForm1::EnableAll()
{
    for (QAction* action : acList())
        if (action != FUi->acSave)
            action->setEnabled(true);
    const bool timeUsed = FFin->IsTimeUsed();
    for (QAction* action : {FUi->acChartLine, FUi->acChartCompareLines, FUi->acChartCompareHistogram})
        action->setEnabled(timeUsed);
    for (QToolButton* button : {FUi->spLine, FUi->spCompareLines, FUi->spHistogram})
        button->setEnabled(timeUsed);
    FUi->spPie->setEnabled(true);
    if (!timeUsed)
        FUi->acChartPie->setChecked(true);
}

void TForm1::UpdateActionsEnabled()
{
    // Before the first source every chart action stays disabled, as DisableAll left it.
    if (!FIsFileOrDBOpened)
        return;
    const bool timeClusterSelected = SelectedType() == stCluster && FFin
                                     && FSelectedObject.Cluster()->Parameter == FFin->ParameterTime();
    FUi->acChartPie->setEnabled(!timeClusterSelected);
    FUi->spPie->setEnabled(!timeClusterSelected);
    const bool histogram = FFin && FFin->IsTimeUsed() && !timeClusterSelected;
    FUi->acChartCompareHistogram->setEnabled(histogram);
    FUi->spHistogram->setEnabled(histogram);
    const bool moneyUsed = FFin && FFin->IsMoneyUsed();
    for (QAction* action : {FUi->acRateSum, FUi->acRateShareSum, FUi->acRateAverage})
        action->setEnabled(moneyUsed);
    const bool anythingSelected = !FSelectedObject.IsNone();
    for (QAction* action : {FUi->acRateCount, FUi->acRateShareCount})
        action->setEnabled(anythingSelected);
}

void TForm1::TranslateAll()
{
    if (CurrentLanguage != QLatin1String("English"))
        TranslationFileName = LanguageFileName(CurrentLanguage);
    if (PathKind(TranslationFileName) != TPathKind::RegularFile)
        return;
    // The language file is read here first: a file that cannot be read leaves every form
    // English, which the user is told once the window shows.
    std::optional<IniFile> languageFile;
    try {
        languageFile.emplace(TranslationFileName);
    } catch (const FileError& error) {
        FStartMessages << UserErrorMessage(error);
        return;
    }
    TranslateForm(this, SectionTranslateBelow, TranslationFileName);
    TranslateConstants(*languageFile);
    QString legendMore = TextsInCode().at(0);
    QString projectType = TextsInCode().at(1);
    TranslateFormTexts({&legendMore, &projectType});
    FPivotChart->SetLegendMoreText(legendMore);
    SetFileTypes(projectType);
}

QStringList TForm1::TextsInCode()
{
    return {TChartLegend::DefaultMoreText(), QStringLiteral("Tavrisol Pivot Table project")};
}

void TForm1::acHelpExecute()
{
    const QString guide = HelpFileName(CurrentLanguage);
    // A desktop may have no program for PDF files: the user must then find the guide.
    if (OpenUrl(QUrl::fromLocalFile(guide)))
        return;
    ShowFileMessage(this, QMessageBox::Information, windowTitle(),
                    SNoProgramForHelp.arg(QDir::toNativeSeparators(guide)));
}

void TForm1::acAboutExecute()
{
    fmAbout->exec();
}

void TForm1::DetachViews()
{
    emit KernelAboutToChange();
}

void TForm1::BindKernelEvents(TFinance& AKernel)
{
    AKernel.OnShowSettings = [](TFinance* AFin) { return fmTimeMoney->ShowSettings(AFin); };
    AKernel.OnExcel = [](TFinance* AFin) { return fmExcel->Execute(AFin); };
}

void TForm1::ConnectActions()
{
    const auto on = [this](QAction* AAction, void (TForm1::*AHandler)()) {
        connect(AAction, &QAction::triggered, this, [this, AHandler] { RunGuarded([&] { (this->*AHandler)(); }); });
    };
    on(FUi->acOpen, &TForm1::acOpenExecute);
    on(FUi->acDBConnect, &TForm1::acDBConnectExecute);
    on(FUi->acSave, &TForm1::acSaveExecute);
    on(FUi->acSaveAs, &TForm1::acSaveAsExecute);
    on(FUi->acReload, &TForm1::acReloadExecute);
    on(FUi->acExit, &TForm1::acExitExecute);
    on(FUi->acHelp, &TForm1::acHelpExecute);
    on(FUi->acAbout, &TForm1::acAboutExecute);
    on(FUi->acOptions, &TForm1::acOptionsExecute);
    connect(FUi->miOptions, &QAction::triggered, FUi->acOptions, &QAction::trigger);
    connect(FUi->acOptions, &QAction::enabledChanged, FUi->miOptions, &QAction::setEnabled);
    on(FUi->acCopyGrid, &TForm1::acCopyGridExecute);
    on(FUi->acCopyChart, &TForm1::acCopyChartExecute);
    on(FUi->acCopyProperties, &TForm1::acCopyPropertiesExecute);
    on(FUi->acCopyCell, &TForm1::acCopyCellExecute);
    on(FUi->acChartLine, &TForm1::acChartLineExecute);
    on(FUi->acChartCompareLines, &TForm1::acChartCompareLinesExecute);
    on(FUi->acChartPie, &TForm1::acChartPieExecute);
    on(FUi->acChartCompareHistogram, &TForm1::acChartCompareHistogramExecute);
    const auto onButton = [this](QToolButton* AButton, void (TForm1::*AHandler)()) {
        connect(AButton, &QToolButton::clicked, this, [this, AHandler] { RunGuarded([&] { (this->*AHandler)(); }); });
    };
    onButton(FUi->spLine, &TForm1::acChartLineExecute);
    onButton(FUi->spCompareLines, &TForm1::acChartCompareLinesExecute);
    onButton(FUi->spPie, &TForm1::acChartPieExecute);
    onButton(FUi->spHistogram, &TForm1::acChartCompareHistogramExecute);
    on(FUi->acHideLegend, &TForm1::acHideLegendExecute);
    const std::pair<QAction*, TBarType> barTypes[] = {{FUi->acAutomatic, btAuto},
                                                      {FUi->acDay, btDay},
                                                      {FUi->acWeek, btWeek},
                                                      {FUi->acMonth, btMonth},
                                                      {FUi->acYear, btYear}};
    for (const auto& [action, barType] : barTypes)
        connect(action, &QAction::triggered, this,
                [this, barType] { RunGuarded([&] { acBarTypeExecute(barType); }); });
    const std::pair<QAction*, TRateType> rateTypes[] = {{FUi->acRateSum, rtSum},
                                                        {FUi->acRateCount, rtCount},
                                                        {FUi->acRateAverage, rtAverage},
                                                        {FUi->acRateShareSum, rtShareSum},
                                                        {FUi->acRateShareCount, rtShareCount}};
    for (const auto& [action, rateType] : rateTypes)
        connect(action, &QAction::triggered, this,
                [this, rateType] { RunGuarded([&] { acRateTypeExecute(rateType); }); });
    on(FUi->acWholeStat, &TForm1::acWholeStatExecute);
    on(FUi->acCompare, &TForm1::acCompareExecute);
    on(FUi->acCompareCurDayYesterday, &TForm1::acCompareCurDayYesterdayExecute);
    on(FUi->acCompareCurWeekSameLastWeek, &TForm1::acCompareCurWeekSameLastWeekExecute);
    on(FUi->acCompareCurMonthSameLastMonth, &TForm1::acCompareCurMonthSameLastMonthExecute);
    on(FUi->acCompareCurYearSameLastYear, &TForm1::acCompareCurYearSameLastYearExecute);
    on(FUi->acCustomizePeriod, &TForm1::acCustomizePeriodExecute);
    on(FUi->acAddFilter, &TForm1::acAddFilterExecute);
    on(FUi->acHideColumn, &TForm1::acHideColumnExecute);
    on(FUi->acChangeColumsRows, &TForm1::acChangeColumsRowsExecute);
    on(FUi->acClearValues, &TForm1::acClearValuesExecute);
    on(FUi->acReportInExcel, &TForm1::acReportInExcelExecute);
    on(FUi->acReportInWord, &TForm1::acReportInWordExecute);
}
