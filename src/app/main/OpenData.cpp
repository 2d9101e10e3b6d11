// Opening a source: every file, project and database query enters the window here.
#include "MainForm.h"

#include "ui_MainForm.h"

#include "AppForms.h"
#include "DateTime.h"
#include "FileNameText.h"
#include "Finance.h"
#include "IniFile.h"
#include "LiteralText.h"
#include "ProjectHeader.h"
#include "QueryProgress.h"
#include "QueryReading.h"
#include "SourceNames.h"
#include "fPeriods.h"
#include "fTimeMoney.h"
#include "pvConstants.h"

#include <QDateEdit>
#include <QFileInfo>
#include <QScopeGuard>
#include <QScopedValueRollback>

#include <optional>
#include <stdexcept>

namespace {

const QString CaptionPrefix = QStringLiteral("Tavrisol Pivot Table - ");

bool IsDataFileExtension(const QString& AExtension)
{
    for (const char* extension : {".xls", ".xlsx", ".xlsb", ".xlsm", ".txt", ".csv"}) {
        if (AExtension == QLatin1String(extension))
            return true;
    }
    return false;
}

// The busy cursor over the window for the whole open, and the filter bar's tag back at
// "keep all", on every way out of it. The cursor is the window's own, not the application's:
// the dialogs the load may show (options, sheet range) keep their normal cursors.
class TOpenScope {
public:
    explicit TOpenScope(TForm1& AForm)
        : FForm(AForm), FHadCursor(AForm.testAttribute(Qt::WA_SetCursor)), FCursor(AForm.cursor())
    {
        FForm.setCursor(Qt::WaitCursor);
    }
    ~TOpenScope()
    {
        if (FHadCursor)
            FForm.setCursor(FCursor);
        else
            FForm.unsetCursor();
        FForm.FFilterClickedTag = -1;
    }
    TOpenScope(const TOpenScope&) = delete;
    TOpenScope& operator=(const TOpenScope&) = delete;

private:
    TForm1& FForm;
    bool FHadCursor;
    QCursor FCursor;
};

}  // namespace

void TForm1::OpenData(const QString& ASource, const QString& ASQL)
{
    if (HideHints)
        FUi->CalloutPanel1->hide();
    FSelectedCell = nullptr;
    FSelectedObject = {};
    FUi->TabControl1->setCurrentWidget(FUi->tbFullPivot);
    const TOpenScope scope(*this);

    // The new kernel stays apart until it has loaded: on failure the window goes on with the
    // previous kernel, SQL text and connection string, which nothing has touched.
    fmTimeMoney->Clear();
    fmTimeMoney->IsReloadRequired = false;
    auto kernel = std::make_unique<TFinance>();
    BindKernelEvents(*kernel);
    QString sql = ASQL;
    QString connectionString = sql.isEmpty() ? FADOString : ASource;

    const QString extension = SourceExtension(ASource);
    // Whatever the load's outcome: only a project is saved already. But while no source is
    // loaded there is nothing to save, however this open ends.
    FUi->acSave->setEnabled(extension != ProjectExtension);
    const auto nothingToSave = qScopeGuard([this] {
        if (!FIsFileOrDBOpened)
            FUi->acSave->setEnabled(false);
    });
    std::optional<IniFile> project;
    bool loaded = false;
    if (sql.isEmpty()) {
        if (IsDataFileExtension(extension)) {
            loaded = kernel->LoadFromFile(ASource, this);
        } else if (extension == ProjectExtension) {
            // A project that is no regular file, or far larger than one, is refused as it is
            // read, with what it is.
            if (!QFileInfo::exists(ASource))
                throw std::runtime_error(SProjectDoesNotExist.arg(FileNameForMessage(ASource)).toStdString());
            project.emplace(ASource);
            sql = ProjectSql(*project);
            if (!sql.isEmpty())
                connectionString = ProjectConnectionString(*project, ASource);
            else
                loaded = kernel->LoadFromIniFile(*project, ASource, this);
        }
    }
    if (!sql.isEmpty())
        loaded = LoadFromDatabase(*kernel, connectionString, sql, project ? &*project : nullptr);
    if (!loaded)
        return;

    FSQL = sql;
    if (!FSQL.isEmpty())
        FADOString = connectionString;
    DetachViews();
    const bool moneyBefore = FFin->IsMoneyUsed();
    FFin = std::move(kernel);
    FollowMoneyColumn(moneyBefore);
    ShowOpenedSource(ASource, ASQL, project ? &*project : nullptr);
}

bool TForm1::LoadFromDatabase(TFinance& AKernel, const QString& AConnectionString, const QString& ASQL,
                              const IniFile* AProject)
{
    // The query runs on a thread of its own, which closes its connection when it has read the
    // records: the window stays responsive, and the user may stop a query that runs long,
    // which ends in silence, as a cancelled dialog does.
    TQueryReading query(AConnectionString, ASQL, AKernel.Format());
    if (!WaitForQuery(query, this))
        return false;
    AKernel.SetIniFile(AProject);
    // The kernel must keep no reference to the project once the open is over.
    const auto detach = qScopeGuard([&AKernel] { AKernel.SetIniFile(nullptr); });
    const bool loaded = AKernel.LoadFromQuery(query, this, true);
    if (loaded && AProject)
        AKernel.ReadFromIni(*AProject);
    return loaded;
}

void TForm1::ShowOpenedSource(const QString& ASource, const QString& ASQL, const IniFile* AProject)
{
    FIsFileOrDBOpened = true;
    EnableAll();
    // The filter bar keeps only its first button.
    FFilterClickedTag = 0;
    FFilterCandidate = nullptr;
    FUi->acSaveAs->setEnabled(true);
    FSelectedObject = FFin->All();
    SyncActionChecks();
    // The kernel starts with the current month against the same days of the month before.
    for (QAction* action : {FUi->acCompare, FUi->acCompareCurDayYesterday, FUi->acCompareCurWeekSameLastWeek,
                            FUi->acCompareCurMonthSameLastMonth, FUi->acCompareCurYearSameLastYear})
        action->setChecked(action == FUi->acCompareCurMonthSameLastMonth);

    FillFilters();
    FillGrid();
    FillFastMenu();
    DrawChart(FFin->All());
    FillInfo(FFin->All());
    UpdateActionsEnabled();
    if (!FFin->All()->Timons.empty()) {
        fmPeriods->deFrom()->setDate(QDateFromDate(FFin->All()->Timons.front()->Time));
        fmPeriods->deTo()->setDate(QDateFromDate(FFin->All()->Timons.back()->Time));
    }

    // "Update data" reopens a temporary project: the window goes on naming the source.
    if (SourceNameWithoutFolder(ASource) != TempProjectFileName) {
        FFileName = ASource;
        const QString shown = ASQL.isEmpty() ? ASource : ConnectionStringForDisplay(ASource);
        setWindowTitle(WindowTitleLiteral(CaptionPrefix + SourceNameWithoutFolder(shown)));
        AddRecentDocument(ASource, ASQL);
    }
    if (AProject)
        ApplyProjectColumnWidths(*AProject);

    FUi->lbHint->unsetCursor();
    ShowCentredCallout(SClickOnCellHint);
    FUi->lbHint->raise();
}

void TForm1::ApplyProjectColumnWidths(const IniFile& AProject)
{
    const QScopedValueRollback programWidths(FAllowColumnResizeForSaveEnabled, true);
    QTableView* grid = FUi->sgAnalysis;
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    const std::vector<TParameter*>& used = FFin->Parameters();
    for (int i = 0; i < columns && i < int(used.size()); ++i) {
        const double width = AProject.ReadFloat(SectionColumns, used[i]->Name, grid->columnWidth(i), FFin->Format());
        grid->setColumnWidth(i, PivotColumnWidth(i, qRound(width)));
    }
}
